#include "qtbackend/FolderChooser.h"

#include <QDir>
#include <QFileDialog>

namespace fwqt {
namespace {

class FolderDialog final : public QFileDialog {
public:
    FolderDialog(const fw::FolderRequest& request, QWidget* owner)
        : QFileDialog(owner, QString::fromStdString(request.title),
                      QString::fromStdString(request.startFolder)),
          acceptable_(request.acceptable) {
        setObjectName("folder-chooser");
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        // Qt's own dialog on every platform, so that OK can refuse a folder.
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.isEmpty()) {
            return;
        }
        if (acceptable_ && !acceptable_(QDir::toNativeSeparators(files.front()).toStdString())) {
            return; // OK stays without effect for a folder the caller does not take
        }
        QFileDialog::accept();
    }

private:
    std::function<bool(const std::string&)> acceptable_;
};

} // namespace

std::optional<std::string> ChooseFolderWithDialog(const fw::FolderRequest& request,
                                                  QWidget* owner) {
    FolderDialog dialog(request, owner);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

} // namespace fwqt
