// TForm7: the horizontal line dialog. It composes one "<hr ...>" tag from alignment, colour,
// size, width in pixels or percent and shading, or the plain "<hr>". Every field starts afresh
// at each showing.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace velbrook {

class ColorSwatch;
class Platform;
class SpinEdit;
class TForm6;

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

class TForm7 : public QDialog {
    Q_OBJECT
public:
    TForm7(Platform &platform, TForm6 *picker, QWidget *parent = nullptr);

    static constexpr int kMaxPercent = 100;

    // The tag of the last OK or "Default horizontal line"; emptied at each showing.
    QString RuleTag;

    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLabel *Label2 = nullptr;
    ColorSwatch *Panel1 = nullptr;
    QPushButton *Button4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label3 = nullptr;
    SpinEdit *SpinEdit1 = nullptr;
    QLabel *Label4 = nullptr;
    SpinEdit *SpinEdit2 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;

    // True while the width unit reads "Percent".
    bool PercentChosen() const;

public slots:
    void FormActivate();
    void ComboBox2Change();
    void Button4Click();
    void Button1Click();
    void Button3Click();
    void Button2Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Platform &m_platform;
    TForm6 *m_picker;
};

} // namespace velbrook
