// The image dialog. In image mode it composes an image tag, in spacer mode a spacer tag;
// the "Spacer (N)" check box switches between them. The mode and the five numbers outlast each
// showing; the texts are emptied at every showing and every switch. Other dialogs use it as their
// image picker (image_picker.h). It never touches the editor.
#pragma once

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class Platform;
class RadioGroup;
class SpinEdit;

// What OK reads in image mode. The texts go into the tag exactly as typed.
struct ImageChoice {
    QString image;
    QString lowResImage;
    QString alternativeText;
    QString alignment;
    int border = 0;
    int height = 0;
    int width = 0;
    int horizontalSpace = 0;
    int verticalSpace = 0;
};

// What OK reads in spacer mode.
struct SpacerChoice {
    QString alignment;
    QString type;
    int size = 0;
    int height = 0;
    int width = 0;
    bool percents = false; // height and width in percent of the window, else in pixels
};

// What OK gives: the finished tag, and the image's name or address as typed (empty in spacer
// mode).
struct PickedImage {
    QString tag;
    QString name;
};

// "<img src=...>": the border is always written, the other numbers only above 0.
QString buildImageTag(const ImageChoice &choice);
// "<spacer ...>": every number only above 0.
QString buildSpacerTag(const SpacerChoice &choice);

class ImageDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImageDialog(Platform &platform, QWidget *parent = nullptr);

    static constexpr const char *kImageCaption = "Add Image";
    static constexpr const char *kSpacerCaption = "Spacer (N)";
    static constexpr const char *kImageFilter = "Graphic files|*.gif;*.jpg;*.jpeg;*.png;*.webp;*.svg;*.avif";
    static constexpr const char *kNoImageMessage = "You must enter an image filename or URL";
    static constexpr const char *kNoSizeMessage = "Cannot read the size of the image %1";

    // Shows the dialog in spacer or in image mode, as Spacer and Image ask; gives the tag of OK,
    // nothing after Cancel or the close box.
    std::optional<QString> ask(bool spacer);
    // Shows the dialog in the mode it was last left in, for a dialog that needs an image (a
    // background, a link's picture); a caption given is shown in place of the mode's own for this
    // showing only. Gives what OK made, nothing after Cancel or the close box.
    std::optional<PickedImage> askInLastMode(const QString &caption = QString());
    // The full path of the page being edited, asked when a local image is picked; a path without
    // a folder (the "Untitled" of a page never saved) means the page has none.
    std::function<QString()> DocumentPath = [] { return QString(); };
    // The folder the page's images are looked for in, as the browser will look for them: the
    // page's own, or for a page never saved the folder of the last picked file.
    std::function<QString()> PageFolder = [this] {
        const QString path = DocumentPath();
        return QDir::isAbsolutePath(path) ? QFileInfo(path).absolutePath() : QDir::currentPath();
    };

    // Whether the dialog is in spacer mode, in which the next showing in the last mode opens.
    bool SpacerMode() const;

private slots:
    void FormActivate();
    // Applies the mode of the check box; also runs at each showing.
    void applyMode();
    void pickLocalImage();
    void pickLocalLowResImage();
    // Fills width and height with the size of the image file that imageEdit names.
    void takeSizeFromFile();
    void acceptImage();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *imageLabel = nullptr;
    QLineEdit *imageEdit = nullptr;
    QPushButton *localImageButton = nullptr;
    QLabel *lowResImageLabel = nullptr;
    QLineEdit *lowResImageEdit = nullptr;
    QPushButton *localLowResImageButton = nullptr;
    QLabel *alternativeTextLabel = nullptr;
    QLineEdit *alternativeTextEdit = nullptr;
    QLabel *alignmentLabel = nullptr;
    QComboBox *alignmentBox = nullptr;
    QLabel *heightLabel = nullptr;
    SpinEdit *heightEdit = nullptr;
    RadioGroup *unitsGroup = nullptr;
    QLabel *widthLabel = nullptr;
    SpinEdit *widthEdit = nullptr;
    QLabel *horizontalSpaceLabel = nullptr;
    SpinEdit *horizontalSpaceEdit = nullptr;
    QLabel *borderLabel = nullptr;
    SpinEdit *borderEdit = nullptr; // the spacer's size in spacer mode
    QLabel *verticalSpaceLabel = nullptr;
    SpinEdit *verticalSpaceEdit = nullptr;
    QPushButton *sizeFromFileButton = nullptr;
    QCheckBox *spacerBox = nullptr;
    QLabel *spacerTypeLabel = nullptr;
    QComboBox *spacerTypeBox = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

    void PickLocalImageInto(QLineEdit *field);

    std::optional<PickedImage> m_picked;

    Platform &m_platform;
    QString m_nextCaption;
};

} // namespace velbrook
