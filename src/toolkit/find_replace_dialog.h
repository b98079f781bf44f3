// The modeless Find and Replace dialogs: the text to look for (and, in Replace, its
// replacement), whole-word and match-case options, the direction (Find only), and the buttons
// Find Next, Replace, Replace All and Cancel. The window that owns them does the searching.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velbrook {

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Find, Replace };
    FindReplaceDialog(Kind kind, QWidget *parent = nullptr);

    // Controls; those a kind does not have stay null (Find: no replace text and no Replace
    // buttons; Replace: no direction, as the search for a replacement runs down the text).
    QLineEdit *FindEdit = nullptr;
    QLineEdit *ReplaceEdit = nullptr;
    QCheckBox *WholeWordBox = nullptr;
    QCheckBox *MatchCaseBox = nullptr;
    QRadioButton *UpButton = nullptr;
    QRadioButton *DownButton = nullptr;
    QPushButton *FindNextButton = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QPushButton *ReplaceAllButton = nullptr;
    QPushButton *CancelButton = nullptr;

    QString FindText() const;
    QString ReplaceText() const;
    bool MatchCase() const;
    bool WholeWord() const;
    bool Forward() const;

    // Shows the dialog without blocking, or brings it to the front when it is already open.
    void Execute();

signals:
    // Find Next was pressed.
    void Find(FindReplaceDialog *dialog);
    // Replace (all == false) or Replace All (all == true) was pressed.
    void Replace(bool all);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void UpdateButtons();
};

} // namespace velbrook
