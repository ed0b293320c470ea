// A worker thread's control calls and prompts are carried to the user-interface thread.

#include "FrameworkTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace fwtest {
namespace {

using namespace std::chrono_literals;

TEST_F(FrameworkTest, WorkerCallsAndPromptsRunOnTheUiThreadInOrder) {
    // The test body runs DoModal, so this thread is the user-interface thread that marshalled
    // calls must reach.
    const auto uiThread = std::this_thread::get_id();
    TestDialog window;
    std::atomic<bool> finished{false};
    // Starts at -1, so a read that never happened differs from both 0 and 1.
    int flagSeenByWorker = -1;
    int promptCode = 0;
    std::string promptName;
    std::thread::id promptInitThread;
    std::thread worker;

    // The first scripted answer runs inside window.DoModal. The worker is started from here, so
    // the window already exists when the worker's calls arrive.
    backend.answerNextDialog([&](CDialog& d) {
        // The flag is set before the worker starts, so its read must see 1.
        d.UserClick(IDC_FLAG);
        worker = std::thread([&] {
            flagSeenByWorker = window.IsDlgButtonChecked(IDC_FLAG);
            for (int i = 0; i < 200; ++i) {
                window.AddString(IDC_LINES, std::to_string(i));
            }
            window.SetDlgItemText(IDC_NAME, "変換中です (1/1)");
            // A modal prompt opened from the worker. Its DoModal is carried to the user-interface
            // thread and answered by the second scripted handler.
            TestDialog prompt(&window);
            promptCode = prompt.DoModal();
            promptName = prompt.name;
            promptInitThread = prompt.initThread;
            window.ReplaceString(IDC_LINES, 199, "変換完了");
            window.SelectLastLine(IDC_LINES);
            finished = true;
        });
        // Wait for the worker without blocking the calls it makes.
        EXPECT_TRUE(ProcessEventsUntil([&] { return finished.load(); }, 30s));
        // Joined only after the worker has set finished, so the join does not wait on a call that
        // needs this thread.
        worker.join();
        d.UserClick(IDOK);
    });
    // Consumed by the worker's prompt, and it must run on the user-interface thread even though
    // the worker opened the prompt.
    backend.answerNextDialog([&](CDialog& prompt) {
        EXPECT_EQ(std::this_thread::get_id(), uiThread);
        prompt.UserEdit(IDC_NAME, "secret");
        prompt.UserClick(IDOK);
    });

    // Returns IDOK because of the click the first handler makes after joining the worker.
    EXPECT_EQ(window.DoModal(), IDOK);
    EXPECT_EQ(flagSeenByWorker, 1);
    EXPECT_EQ(promptCode, IDOK);
    EXPECT_EQ(promptName, "secret");
    // initThread, recorded by TestDialog, shows that the prompt's set-up also ran on the
    // user-interface thread.
    EXPECT_EQ(promptInitThread, uiThread);
    EXPECT_EQ(window.name, "変換中です (1/1)");
}

TEST_F(FrameworkTest, WorkerSeesTheListExactlyAsItWroteIt) {
    TestDialog window;
    std::vector<std::string> seen;
    Run(window, [&](CDialog& d) {
        std::atomic<bool> finished{false};
        std::thread worker([&] {
            for (int i = 0; i < 50; ++i) {
                window.AddString(IDC_LINES, "line " + std::to_string(i));
            }
            // Read on the same worker right after 50 writes. It must return all 50 in order, so a
            // read is never served ahead of that thread's earlier writes.
            seen = window.GetItems(IDC_LINES);
            finished = true;
        });
        // The timeout result is ignored; the join waits for the worker either way.
        ProcessEventsUntil([&] { return finished.load(); }, 30s);
        worker.join();
        d.UserClick(IDOK);
    });
    ASSERT_EQ(seen.size(), 50u);
    EXPECT_EQ(seen.front(), "line 0");
    EXPECT_EQ(seen.back(), "line 49");
}

TEST_F(FrameworkTest, BlockingCallFromTheUiThreadRunsInline) {
    bool ran = false;
    // Called on the user-interface thread with no event processing, this only returns because the
    // call runs at once. Queuing it and then waiting would never finish.
    EXPECT_TRUE(InvokeOnUiThread([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(FrameworkTest, PostedCallsRunLaterOnTheUiThread) {
    const auto uiThread = std::this_thread::get_id();
    std::vector<int> order;
    std::thread::id ranOn;
    // The posted call does not run inside PostToUiThread. It runs only when events are processed,
    // which is why 1 comes before 2.
    PostToUiThread([&] {
        order.push_back(2);
        ranOn = std::this_thread::get_id();
    });
    order.push_back(1);
    backend.processPendingEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(ranOn, uiThread);

    // A post from another thread is queued as well. ProcessEventsUntil then drains it together
    // with the later post, and only the later one is checked.
    std::thread poster([] { PostToUiThread([] {}); });
    poster.join();
    bool later = false;
    PostToUiThread([&] { later = true; });
    EXPECT_TRUE(ProcessEventsUntil([&] { return later; }, 5s));
}

TEST_F(FrameworkTest, ExceptionOfAMarshalledCallReachesTheCaller) {
    std::atomic<bool> finished{false};
    bool caught = false;
    std::thread worker([&] {
        try {
            // The exception thrown on the user-interface thread is rethrown to this caller in the
            // worker.
            InvokeOnUiThread([] { throw std::runtime_error("bad"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
        // Set after the try block, so the wait ends whether or not the exception arrived.
        finished = true;
    });
    ProcessEventsUntil([&] { return finished.load(); }, 30s);
    worker.join();
    EXPECT_TRUE(caught);
}

TEST_F(FrameworkTest, ShutdownReleasesAWorkerWaitingForTheUiThread) {
    TestDialog prompt;
    std::atomic<int> code{0};
    std::atomic<int> count{0};
    std::thread worker([&] {
        code = prompt.DoModal(); // the user-interface thread never handles it
        count = prompt.GetCount(IDC_LINES);
    });
    // Gives the worker time to enter DoModal before shutdown. This thread processes no events
    // meanwhile, so the call stays pending.
    std::this_thread::sleep_for(20ms);
    // Shutdown releases the waiting worker: DoModal returns IDCANCEL, GetCount answers -1, and no
    // dialog is ever shown.
    backend.shutdown();
    worker.join();
    EXPECT_EQ(code.load(), IDCANCEL); // the preset answer
    EXPECT_EQ(count.load(), -1);
    EXPECT_TRUE(backend.shownDialogs().empty());
}

TEST_F(FrameworkTest, ProcessEventsUntilGivesUpAtTheTimeout) {
    const auto start = std::chrono::steady_clock::now();
    // A predicate that never holds runs the loop to the timeout, returns false, and takes at least
    // the 30 ms.
    EXPECT_FALSE(ProcessEventsUntil([] { return false; }, 30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

} // namespace
} // namespace fwtest

namespace fwtest {
namespace {

// A window whose worker writes lines until asked to stop; closing it stops the worker and
// waits for it while still serving the worker's calls.
class RunningWindow : public TestDialog {
public:
    // Read by the worker on every iteration; OnClose sets it to end the loop.
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    // Counts appended lines, so the test can wait until at least 20 have been written.
    std::atomic<int> written{0};
    std::thread worker;
    // Counts OnClose calls; only the first one stops the worker and ends the dialog.
    int closes = 0;

    RunningWindow() {
        // Started by the test's click on IDC_DO. The worker appends lines until stop is set, then
        // makes one last marshalled call before it sets finished.
        onDo = [this] {
            worker = std::thread([this] {
                while (!stop) {
                    AddString(IDC_LINES, "line");
                    ++written;
                }
                SetDlgItemText(IDC_NAME, "stopped");
                finished = true;
            });
        };
    }
    // Joins a worker that OnClose never joined, because destroying a joinable std::thread calls
    // std::terminate.
    ~RunningWindow() override {
        if (worker.joinable()) {
            worker.join();
        }
    }

protected:
    void OnClose() override {
        // Later closes return at once, so the stop, wait and end sequence runs only once.
        if (++closes > 1) {
            return;
        }
        stop = true;
        // Joining at once could deadlock, because the worker blocks in marshalled calls that only
        // this thread can serve. Processing events until finished serves them, including the final
        // "stopped" text, and then the join returns promptly.
        ProcessEventsUntil([this] { return finished.load(); }, std::chrono::seconds(30));
        worker.join();
        // The base close ends the dialog, which yields IDCANCEL as checked below.
        TestDialog::OnClose();
    }
};

TEST_F(FrameworkTest, ClosingDuringARunWaitsForTheWorkerWithoutDeadlock) {
    RunningWindow window;
    std::string lastText;
    const int code = Run(window, [&](CDialog& d) {
        d.UserClick(IDC_DO);
        // Lets the worker write at least 20 lines before the user closes the window.
        ProcessEventsUntil([&] { return window.written >= 20; }, 30s);
        d.UserClose();
        // Read after the close: the worker's last text change already ran while OnClose was
        // processing events.
        lastText = d.GetDlgItemText(IDC_NAME);
    });
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_TRUE(window.finished);
    EXPECT_EQ(lastText, "stopped"); // the worker's last call ran before the window ended
    EXPECT_EQ(backend.forcedEnds(), 0);
}

} // namespace
} // namespace fwtest

namespace fwtest {
namespace {

TEST_F(FrameworkTest, ChangeObserverSeesWorkerLinesOnTheUiThread) {
    const auto uiThread = std::this_thread::get_id();
    std::vector<std::string> printed;
    bool allOnUiThread = true;
    // Called on each control change, and it must run on the user-interface thread. Each Items
    // change of the list records its current last line. value_or("") covers an empty list, where
    // the index is -1.
    backend.setChangeObserver([&](CDialog& d, int id, ControlChange what) {
        allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
        if (id == IDC_LINES && what == ControlChange::Items) {
            printed.push_back(d.GetLBText(IDC_LINES, d.GetCount(IDC_LINES) - 1).value_or(""));
        }
    });
    TestDialog window;
    Run(window, [&](CDialog& d) {
        std::atomic<bool> finished{false};
        std::thread worker([&] {
            window.AddString(IDC_LINES, "変換元ファイル：a.pdf");
            window.AddString(IDC_LINES, "変換中");
            window.ReplaceString(IDC_LINES, 1, "変換完了");
            finished = true;
        });
        ProcessEventsUntil([&] { return finished.load(); }, 30s);
        worker.join();
        d.UserClick(IDOK);
    });
    EXPECT_TRUE(allOnUiThread);
    // The replacement shows as a deletion (last line then the source line) and an insertion.
    EXPECT_EQ(printed, (std::vector<std::string>{"変換元ファイル：a.pdf", "変換中",
                                                 "変換元ファイル：a.pdf", "変換完了"}));
}

} // namespace
} // namespace fwtest
