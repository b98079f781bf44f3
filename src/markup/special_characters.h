// The special character dialog. A 10 by 10 grid holds the characters 160 to 255 and the
// four that markup reserves; each pick adds the character's numeric reference to the result and
// the character to a preview.
#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velbrook {

class Platform;

// The character code a cell of the grid stands for: 160 + 10 * row + column, except the last four
// cells of row 9, which hold '"', '&', '<' and '>'.
int characterCodeOfCell(int column, int row);
// The numeric character reference of a code, ended by ";" so that a digit typed after it cannot
// change the character: "&#233;".
QString numericReference(int code);

class SpecialCharacterDialog : public QDialog {
    Q_OBJECT
public:
    explicit SpecialCharacterDialog(Platform &platform, QWidget *parent = nullptr);

    static constexpr int kColumns = 10;
    static constexpr int kRows = 10;

    // Shows the dialog; gives the references picked, in order, when OK ends a showing that
    // picked any; nothing otherwise.
    std::optional<QString> ask();

private slots:
    void FormActivate();
    void addCharacter();
    void acceptCharacters();
    void cancel();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTableWidget *characterGrid = nullptr;
    QLineEdit *previewEdit = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    Platform &m_platform;
    QString m_entities;
};

} // namespace velbrook
