// The hyperlink dialog. It composes one link from a protocol, an address, a link text
// and an optional target frame. The target outlasts each showing; the address and the protocol
// start afresh. The link text may be an image tag made in the image dialog ("Image as link").
// It never touches the editor.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class Platform;
class ImageDialog;

// What OK reads. The texts go into the link exactly as typed.
struct LinkChoice {
    QString protocol; // may be empty: a relative link
    QString address;
    QString text;
    QString target; // empty: no target attribute
};

// "<a href=\"" + protocol + address + "\"" + optional target + ">" + text + "</a>".
QString buildLinkTag(const LinkChoice &choice);

class HyperlinkDialog : public QDialog {
    Q_OBJECT
public:
    explicit HyperlinkDialog(Platform &platform, QWidget *parent = nullptr);

    static constexpr const char *kCaption = "Add Hyperlink";
    static constexpr const char *kPageFilter =
        "HTML files|*.htm*|Text files|*.txt|Archive files|*.zip;*.arj;*.rar;|All files|*.*";
    static constexpr const char *kFieldsMissingMessage = "Make sure the URL and text fields are filled";
    static constexpr const char *kImageDialogCaption = "Image as hyperlink";

    // Shows the dialog with the text the link starts from (the selection) in its link text box.
    // Gives the link as OK read it; nothing after Cancel or the close box.
    std::optional<LinkChoice> ask(const QString &linkText);
    // The image dialog that "Image as link" opens. It is made after this dialog, so the element
    // commands hand it over afterwards.
    ImageDialog *imageDialog = nullptr;
    // The full path of the page being edited, asked when a local page is picked.
    std::function<QString()> DocumentPath = [] { return QString(); };

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void FormActivate();
    void acceptLink();
    void cancel();
    void pickImageAsLink();
    void pickLocalPage();
    void reject() override;

private:
    QLabel *urlLabel = nullptr;
    QComboBox *protocolBox = nullptr;
    QLineEdit *addressEdit = nullptr;
    QPushButton *localPageButton = nullptr;
    QLabel *textLabel = nullptr;
    QLineEdit *linkTextEdit = nullptr;
    QPushButton *imageAsLinkButton = nullptr;
    QLabel *targetLabel = nullptr;
    QComboBox *targetBox = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

    Platform &m_platform;
    std::optional<LinkChoice> m_choice;
};

} // namespace velbrook
