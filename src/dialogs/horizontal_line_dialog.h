// The horizontal line dialog. It composes one "<hr ...>" tag from alignment, colour,
// size, width in pixels or percent and shading, or the plain "<hr>". Every field starts afresh
// at each showing.
#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class ColourPicker;

// What the dialog's OK reads from its controls.
struct RuleChoice {
    QString alignment;  // as typed or chosen; written upper-cased
    QString colorText;  // the picked colour with its quotes; empty for none
    int size = 0;
    int width = 0;
    bool percent = false;
    bool noShade = false;
};

// "<hr ...>": attributes with an empty text or a number of 0 or less are left out.
QString buildRuleTag(const RuleChoice &choice);

class HorizontalLineDialog : public QDialog {
    Q_OBJECT
public:
    HorizontalLineDialog(Platform &platform, ColourPicker *picker, QWidget *parent = nullptr);

    static constexpr int kMaxPercent = 100;

    // Shows the dialog; gives the tag of OK or "Default horizontal line", nothing after Cancel
    // or the close box.
    std::optional<QString> ask();

    // True while the width unit reads "Percent".
    bool PercentChosen() const;

private slots:
    void FormActivate();
    void followWidthUnit();
    void pickColour();
    void acceptLine();
    void acceptDefaultLine();
    void cancel();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *alignmentLabel = nullptr;
    QComboBox *alignmentBox = nullptr;
    QLabel *colourLabel = nullptr;
    ColorSwatch *colourSwatch = nullptr;
    QPushButton *setColourButton = nullptr;
    QLabel *colourValueLabel = nullptr;
    QLabel *sizeLabel = nullptr;
    SpinEdit *sizeEdit = nullptr;
    QLabel *widthLabel = nullptr;
    SpinEdit *widthEdit = nullptr;
    QComboBox *widthUnitBox = nullptr;
    QCheckBox *noShadeBox = nullptr;
    QPushButton *defaultLineButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *okButton = nullptr;

    QString m_ruleTag;
    Platform &m_platform;
    ColourPicker *m_picker;
};

} // namespace velbrook
