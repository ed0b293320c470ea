// Calls from a worker thread are carried to the user-interface thread of the Qt backend; the
// user-interface thread never blocks on them.

#include "GuiTestSupport.h"
#include "TestDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <thread>

namespace guitest {

using namespace testdialog;

namespace {

TEST_F(QtBackendTest, CallFromTheUiThreadRunsInlineInsteadOfWaitingForItself) {
    int runs = 0;
    std::thread::id ranOn;
    // Inside a queued call as well: the inner call must not queue behind the outer one.
    EXPECT_TRUE(backend.invokeOnUiThread([&] {
        ++runs;
        EXPECT_TRUE(backend.invokeOnUiThread([&] {
            ++runs;
            ranOn = std::this_thread::get_id();
        }));
    }));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(QtBackendTest, WorkerControlCallsAndItsPromptRunOnTheUiThreadWhileItWaits) {
    const auto uiThread = std::this_thread::get_id();
    TestDialog window;
    std::atomic<bool> finished{false};
    int flagSeenByWorker = -1;
    int promptCode = 0;
    std::string promptName;
    std::thread::id promptInitThread;
    std::vector<std::string> linesSeenByWorker;

    const int code = RunModal(window, [&] {
        QTest::mouseClick(Control<QCheckBox>(window, IDC_FLAG), Qt::LeftButton);
        // The prompt appears while the worker waits; it is answered through its widgets.
        WhenModalAppears(kTestTemplateId, WindowOf(window), [](QWidget* prompt) {
            auto* edit = prompt->findChild<QLineEdit*>(QString("control-%1").arg(IDC_NAME));
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, "pass");
            QTest::mouseClick(prompt->findChild<QPushButton*>(QString("control-%1").arg(IDOK)),
                              Qt::LeftButton);
        });
        std::thread worker([&] {
            flagSeenByWorker = window.IsDlgButtonChecked(IDC_FLAG);
            for (int i = 0; i < 100; ++i) {
                window.AddString(IDC_QUIET_LINES, "行 " + std::to_string(i));
            }
            window.SelectLastLine(IDC_QUIET_LINES);
            linesSeenByWorker = window.GetItems(IDC_QUIET_LINES);
            TestDialog prompt(&window);
            promptCode = prompt.DoModal();
            promptName = prompt.name;
            promptInitThread = prompt.initThread;
            finished = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return finished.load(); }));
        worker.join();
        // The list widget shows what the worker wrote, last line current.
        auto* list = Control<QListWidget>(window, IDC_QUIET_LINES);
        ASSERT_EQ(list->count(), 100);
        EXPECT_EQ(list->item(99)->text(), QString::fromUtf8("行 99"));
        EXPECT_EQ(list->currentRow(), 99);
        window.EndDialog(IDOK);
    });

    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(flagSeenByWorker, 1);
    EXPECT_EQ(linesSeenByWorker.size(), 100u);
    EXPECT_EQ(promptCode, IDOK);
    EXPECT_EQ(promptName, "pass");
    EXPECT_EQ(promptInitThread, uiThread);
}

TEST_F(QtBackendTest, AWorkerWaitingWhenTheBackendShutsDownGetsTheCancelledAnswer) {
    std::atomic<bool> aboutToAsk{false};
    int promptCode = 0;
    std::thread worker([&] {
        TestDialog prompt;
        aboutToAsk = true;
        promptCode = prompt.DoModal(); // never runs: the user-interface thread is busy
    });
    while (!aboutToAsk) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(50ms);
    backend.shutdown();
    worker.join();
    EXPECT_EQ(promptCode, IDCANCEL);
    // Later calls from other threads are refused at once.
    bool ran = false;
    std::thread late([&] { EXPECT_FALSE(backend.invokeOnUiThread([&] { ran = true; })); });
    late.join();
    EXPECT_FALSE(ran);
}

TEST_F(QtBackendTest, ProcessEventsUntilRunsPostedCallsAndGivesUpAtTheTimeout) {
    bool posted = false;
    std::thread poster([&] { backend.postToUiThread([&] { posted = true; }); });
    poster.join();
    EXPECT_FALSE(posted); // posted calls wait for the user-interface thread's event loop
    EXPECT_TRUE(backend.processEventsUntil([&] { return posted; }, 10s));

    std::atomic<bool> setByWorker{false};
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        setByWorker = true;
    });
    EXPECT_TRUE(backend.processEventsUntil([&] { return setByWorker.load(); }, 10s));
    setter.join();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(backend.processEventsUntil([] { return false; }, 50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

} // namespace
} // namespace guitest
