// The Go to line dialog: asks for a line number between 1 and the page's line count. A number
// out of range, or a text that is no whole number, gets a message and the dialog stays open.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class Platform;

class GoToLineDialog : public QDialog {
    Q_OBJECT
public:
    explicit GoToLineDialog(Platform &platform, QWidget *parent = nullptr);

    // Given before showing: the page's line count and the caret's line, which the field starts
    // with. Set by OK: the line chosen. Lines count from 1.
    int LineCount = 1;
    int Line = 1;

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // The message for a text that is no line of the page; empty when it is one.
    static QString Complaint(const QString &text, int lineCount);

public slots:
    void FormActivate();
    void OKButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Platform &m_platform;
};

} // namespace velbrook
