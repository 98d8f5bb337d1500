#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class MainHost;
class QFrame;
class QLabel;
class QPushButton;
class QUrl;

// The about window: the program's name and version, and two links to the maker, one to the
// web site and one starting a mail. Links open through the shell's open service.
class Frmgy : public QDialog {
    Q_OBJECT
public:
    Frmgy(MainHost& host, std::function<void(const QUrl&)> openUrl, QWidget* parent = nullptr);

    // The maker's web site and mail address.
    static QString siteName() { return QStringLiteral("Herbarix 中药数据库"); }
    static QString siteAddress() { return QStringLiteral("https://herbarix.example.org"); }
    static QString mailAddress() { return QStringLiteral("herbarix@example.org"); }

    QLabel* imgIcon;
    QLabel* lblTitle;
    QLabel* lblDistribute;
    QLabel* lblInfo;
    QLabel* lblWww;
    QLabel* lblComments;
    QLabel* lblSmtp;
    QFrame* Line1;
    QPushButton* cmdOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool isBackground(const QPoint& position) const;
    void openLink(QLabel* link);

    MainHost& host_;
    std::function<void(const QUrl&)> openUrl_;
    bool backgroundPressed_ = false;
};
