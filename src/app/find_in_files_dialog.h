// The Find in files dialog: what to find, in which folder and files, and how. It gives back a
// search to run, or nothing; an invalid regular expression is told in the dialog and not given.
#pragma once

#include "search/folder_search.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class Platform;

class FindInFilesDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindInFilesDialog(Platform &platform, QWidget *parent = nullptr);

    // Shows the text (unless empty: then the last one) and the folder given, with the patterns
    // and options as they were left last time; gives back the search to run.
    std::optional<FolderSearchRequest> Ask(const QString &text, const QString &folder);

    QLabel *findLabel = nullptr;
    QLineEdit *findEdit = nullptr;
    QLabel *folderLabel = nullptr;
    QLineEdit *folderEdit = nullptr;
    QLabel *patternsLabel = nullptr;
    QLineEdit *patternsEdit = nullptr;
    QCheckBox *matchCaseBox = nullptr;
    QCheckBox *wholeWordBox = nullptr;
    QCheckBox *regexBox = nullptr;
    QCheckBox *hiddenBox = nullptr;
    QLabel *errorLabel = nullptr; // what is wrong with the search; hidden when nothing is
    QPushButton *findButton = nullptr;
    QPushButton *cancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    FolderSearchRequest request() const;
    void showError(const QString &text);
    void findClicked();

    Platform &m_platform;
};

} // namespace velbrook
