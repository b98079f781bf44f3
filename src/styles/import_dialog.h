// The import dialog. It asks for the name or URL of a style sheet to import, typed or
// picked with "Local file", and hands it back as ImportSheet. It never touches the editor.
#pragma once

#include <QDialog>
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

    // The box's text at OK, as typed (possibly empty); emptied at each showing and by Cancel.
    QString ImportSheet;
    // The full path of the page being edited, asked when a local file is picked.
    std::function<QString()> DocumentPath = [] { return QString(); };

    QLabel *importLabel = nullptr;
    QLineEdit *styleSheetEdit = nullptr;
    QPushButton *localFileButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

public slots:
    void FormActivate();
    void pickLocalFile();
    void acceptImport();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Platform &m_platform;
};

} // namespace velbrook
