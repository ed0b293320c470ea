#pragma once

// Stands in for the desktop's "open" action in tests: QDesktopServices hands every URL of a
// scheme to this object instead of a desktop application.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace guitest {

class UrlRecorder final : public QObject {
    Q_OBJECT

public:
    explicit UrlRecorder(const QString& scheme) : scheme_(scheme) {
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(scheme_); }

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }

private:
    QString scheme_;
};

} // namespace guitest
