// The import dialog. It asks for the name or URL of a style sheet to import, typed or
// picked with "Local file", and hands it back. It never touches the editor.
#pragma once

#include <QDialog>
#include <optional>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class Platform;

class ImportStyleSheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportStyleSheetDialog(Platform &platform, QWidget *parent = nullptr);

    static constexpr const char *kStyleSheetFilter = "Style sheets|*.css|All files|*.*";

    // Shows the dialog; gives the box's text at OK, as typed, nothing after Cancel, the close box
    // or an OK with the box empty.
    std::optional<QString> ask();
    // The full path of the page being edited, asked when a local file is picked.
    std::function<QString()> DocumentPath = [] { return QString(); };

private slots:
    void FormActivate();
    void pickLocalFile();
    void acceptImport();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *importLabel = nullptr;
    QLineEdit *styleSheetEdit = nullptr;
    QPushButton *localFileButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

    QString m_sheet;
    Platform &m_platform;
};

} // namespace velbrook
