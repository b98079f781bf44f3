// The About box, showing the program's icon and title.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velbrook {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const QString &appTitle, QWidget *parent = nullptr);

    QLabel *iconLabel = nullptr;
    QLabel *titleLabel = nullptr;
    QPlainTextEdit *aboutText = nullptr;
    QPushButton *okButton = nullptr;

public slots:
    void closeAbout();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_picturesDrawn = false;
};

} // namespace velbrook
