// The Preferences dialog of the Edit menu: how saving stamps a page, the line ends of new pages,
// reopening the last pages at start, and the editor's font, tab width, page check and spelling.
#pragma once

#include "document/text_codec.h"

#include <QDialog>
#include <QFont>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace velbrook {

class Platform;
class SpinEdit;

// What the dialog shows and gives back.
struct PreferenceChoices {
    bool stampPages = true;
    bool keepPlaceAfterStamp = false;
    LineEnds newPageLineEnds = LineEnds::CrLf;
    bool reopenLastPages = true;
    QFont editorFont;
    int tabWidth = 8;
    bool checkAsYouType = true;
    bool checkSpelling = false;

    bool operator==(const PreferenceChoices &) const = default;
};

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(Platform &platform, QWidget *parent = nullptr);

    // Shows the choices as given; OK gives them back as the user left them, Cancel nothing.
    std::optional<PreferenceChoices> Ask(const PreferenceChoices &current);

    QCheckBox *stampBox = nullptr;
    QCheckBox *keepPlaceBox = nullptr;
    QLabel *lineEndsLabel = nullptr;
    QComboBox *lineEndsBox = nullptr;
    QCheckBox *reopenBox = nullptr;
    QLabel *fontNameLabel = nullptr; // the editor font's family and size
    QPushButton *fontButton = nullptr;
    QLabel *tabWidthLabel = nullptr;
    SpinEdit *tabWidthEdit = nullptr;
    QCheckBox *checkAsYouTypeBox = nullptr;
    QCheckBox *spellingBox = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showChoices(const PreferenceChoices &choices);
    PreferenceChoices choices() const;
    void chooseFont();
    void showFont(const QFont &font);

    Platform &m_platform;
    QFont m_font;
};

} // namespace velbrook
