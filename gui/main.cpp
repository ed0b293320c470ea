// dropverter: the desktop program. The application's start-up runs the main window over the
// Qt backend; the program takes no arguments and ends when the main window closes. SIGTERM,
// SIGHUP and SIGINT close the main window the way its close box does.

#include "app/DropverterApp.h"
#include "mainwindow/DropverterDlg.h"
#include "qtbackend/AppIcon.h"
#include "qtbackend/QtBackend.h"

#include <platform/stop_signals.h>

#include <QApplication>
#include <QSocketNotifier>

int main(int argc, char** argv) {
    Platform::installStopSignalHandler();
    QApplication application(argc, argv);
    QApplication::setApplicationName("dropverter");
    QApplication::setDesktopFileName("dropverter");
    QApplication::setWindowIcon(fwqt::AppIcon());

    fwqt::QtBackend backend;
    fw::BackendScope scope(backend);
    CDropverterApp app;

    QSocketNotifier stopSignals(Platform::stopSignalFd(), QSocketNotifier::Read);
    QObject::connect(&stopSignals, &QSocketNotifier::activated, [&app] {
        Platform::takeStopSignal();
        if (CDropverterDlg* window = app.MainWindow())
            window->CloseFromOutside();
    });
    return app.Run();
}
