// The input box: a small modal prompt with a caption, a prompt text, one edit field and OK and
// Cancel. InputBox() gives back the edited text on OK and the initial text otherwise.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class Platform;

class InputBoxDialog : public QDialog {
    Q_OBJECT
public:
    InputBoxDialog(const QString &caption, const QString &prompt, const QString &text,
                   QWidget *parent = nullptr);

    static constexpr int kMaxLength = 255;

    // Words the field offers in a list as they are typed, letters in either case. Return in the
    // list is the answer, as it is in the field: the entry picked there, else the text typed.
    void SetCompletions(const QStringList &words);

    QLabel *Prompt = nullptr;
    QLineEdit *Edit = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

QString InputBox(Platform &platform, QWidget *parent, const QString &caption, const QString &prompt,
                 const QString &text);

} // namespace velbrook
