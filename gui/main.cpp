// dropverter: the desktop program. The application's start-up runs the main window over the
// Qt backend; the program takes no arguments besides Qt's own and ends when the main window
// closes. SIGTERM, SIGHUP and SIGINT close the main window the way its close box does.

#include "app/DropverterApp.h"
#include "mainwindow/DropverterDlg.h"
#include "qtbackend/AppIcon.h"
#include "qtbackend/QtBackend.h"
#include "qtbackend/StopSignalWatcher.h"
#include "qtbackend/Translations.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: dropverter [--help | --version] [Qt options such as -platform NAME]\n"
    "Opens the Dropverter window: drop PDF files on it to convert them to Word (.doc),\n"
    "Ichitaro (.jtd), Excel (.xls) or text (.txt). Settings are kept in\n"
    "$DROPVERTER_USER_HIVE, else ~/.config/tessaline/user.hive; the installation is found in\n"
    "$DROPVERTER_MACHINE_HIVE, else PREFIX/etc/tessaline/machine.hive beside this program.\n"
    "See also dropconv(1) for the same conversion on the command line.\n";

int usageError(const char* argument) {
    std::fprintf(stderr, "dropverter: unknown argument %s\n%s", argument, kUsage);
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("dropverter (Textorra) " TEXTORRA_VERSION "\n", stdout);
            return 0;
        }
        if (std::strncmp(argv[i], "--", 2) == 0)
            return usageError(argv[i]);
    }

    QApplication application(argc, argv);
    // Qt has taken its own options out; anything left is not ours either.
    if (argc > 1)
        return usageError(argv[1]);
    QApplication::setApplicationName("dropverter");
    QApplication::setDesktopFileName("dropverter");
    QApplication::setWindowIcon(fwqt::AppIcon());
    fwqt::InstallQtTranslations();

    fwqt::QtBackend backend;
    fw::BackendScope scope(backend);
    CDropverterApp app;
    const fwqt::StopSignalWatcher stopSignals([&app] {
        CDropverterDlg* window = app.MainWindow();
        return window == nullptr || window->CloseFromOutside();
    });
    return app.Run();
}
