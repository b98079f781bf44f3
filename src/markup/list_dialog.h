// The Add list dialog. The user chooses one of five kinds of list and its options; OK
// turns them into a start tag and an end tag. Every choice stays as left from one showing to the
// next.
#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velbrook {

class Platform;
class RadioGroup;
class SpinEdit;

// What the list dialog's controls say, as its OK reads them. -1 means nothing chosen.
struct ListChoice {
    int type = -1;         // 0 ordered, 1 unordered, 2 menu, 3 directory, 4 definition
    int orderedStyle = -1; // "Style": A, a, I, i, 1
    int bulletStyle = -1;  // "Style (N)": circle, square, disc
    bool compact = false;
    int start = 1;
};

struct ListTags {
    QString open;
    QString close;
};

// The start and end tags of the chosen list; none while no type is chosen. Each type reads only
// its own options.
std::optional<ListTags> buildListTags(const ListChoice &choice);

class ListDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListDialog(Platform &platform, QWidget *parent = nullptr);

    // Shows the dialog; gives the tags of the list OK chose, nothing after Cancel, the close box
    // or an OK with no type chosen.
    std::optional<ListTags> ask();

private slots:
    void followListType();
    void acceptList();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RadioGroup *listTypeGroup = nullptr;
    RadioGroup *orderedStyleGroup = nullptr;
    RadioGroup *bulletStyleGroup = nullptr;
    QCheckBox *compactBox = nullptr;
    QLabel *startLabel = nullptr;
    SpinEdit *startEdit = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    Platform &m_platform;
    std::optional<ListTags> m_tags;
};

} // namespace velbrook
