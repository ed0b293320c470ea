// dropverter: the desktop program. The application's start-up runs the main window over the
// Qt backend; the program takes no arguments and ends when the main window closes. SIGTERM,
// SIGHUP and SIGINT close the main window the way its close box does.

#include "app/DropverterApp.h"
#include "mainwindow/DropverterDlg.h"
#include "qtbackend/AppIcon.h"
#include "qtbackend/QtBackend.h"
#include "qtbackend/StopSignalWatcher.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("dropverter");
    QApplication::setDesktopFileName("dropverter");
    QApplication::setWindowIcon(fwqt::AppIcon());

    fwqt::QtBackend backend;
    fw::BackendScope scope(backend);
    CDropverterApp app;
    const fwqt::StopSignalWatcher stopSignals([&app] {
        CDropverterDlg* window = app.MainWindow();
        return window == nullptr || window->CloseFromOutside();
    });
    return app.Run();
}
