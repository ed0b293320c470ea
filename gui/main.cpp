// dropverter: the desktop program. The application's start-up runs the main window over the
// Qt backend; the program takes no arguments and ends when the main window closes.

#include "app/DropverterApp.h"
#include "qtbackend/AppIcon.h"
#include "qtbackend/QtBackend.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("dropverter");
    QApplication::setDesktopFileName("dropverter");
    QApplication::setWindowIcon(fwqt::AppIcon());

    fwqt::QtBackend backend;
    fw::BackendScope scope(backend);
    CDropverterApp app;
    return app.Run();
}
