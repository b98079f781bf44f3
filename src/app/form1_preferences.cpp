// Edit, Preferences: the choices kept with the set-up, each taking effect at once in every page.
#include "app/form1.h"

#include "app/page_check_controller.h"
#include "app/page_tab.h"
#include "app/page_tabs.h"
#include "app/preferences_dialog.h"
#include "editor/plus_memo.h"

#include <QTimer>

namespace velbrook {

// Carries the preferences from the running program into a dialog and back. The current values are
// gathered from the set-up and the editor, and the answer is spread over the set-up, the open
// pages and the check controller. Saving comes last, so that it follows the new values; when the
// dialog returns nothing, nothing is applied or saved.
void TForm1::Preferences1Click()
{
    if (const std::optional<PreferenceChoices> chosen = PreferencesDialog1->Ask(CurrentPreferences())) {
        ApplyPreferences(*chosen);
        SaveSetUp();
    }
}

PreferenceChoices TForm1::CurrentPreferences() const
{
    const Preferences &setUp = *m_setUp;
    PreferenceChoices choices;
    choices.stampPages = setUp.StampPages;
    choices.keepPlaceAfterStamp = setUp.KeepPlaceAfterStamp;
    choices.newPageLineEnds = setUp.NewPageLineEnds;
    choices.reopenLastPages = setUp.ReopenLastPages;
    choices.editorFont = PlusMemo1->EditorFont();
    choices.tabWidth = PlusMemo1->TabWidth();
    choices.checkAsYouType = setUp.CheckAsYouType;
    choices.checkSpelling = setUp.SpellCheck;
    return choices;
}

void TForm1::ApplyPreferences(const PreferenceChoices &choices)
{
    Preferences &setUp = *m_setUp;
    setUp.StampPages = choices.stampPages;
    setUp.KeepPlaceAfterStamp = choices.keepPlaceAfterStamp;
    setUp.NewPageLineEnds = choices.newPageLineEnds;
    setUp.ReopenLastPages = choices.reopenLastPages;
    setUp.TabWidth = choices.tabWidth;
    setUp.CheckAsYouType = choices.checkAsYouType;
    // The font is set only on pages where it differs, while the tab width and line ends go to
    // every page regardless.
    for (PageTab *page : Tabs->pages()) {
        if (page->editor().EditorFont() != choices.editorFont)
            page->editor().SetEditorFont(choices.editorFont);
        page->editor().SetTabWidth(choices.tabWidth);
        page->document().SetNewPageLineEnds(choices.newPageLineEnds);
    }
    CheckController->setCheckAsYouType(choices.checkAsYouType);
    // The same switch as View, Check spelling.
    if (choices.checkSpelling != setUp.SpellCheck) {
        // SpellCheck was left out of the assignments above, so it still holds the old value to
        // compare with. setChecked() does not emit triggered(), hence the direct call once the
        // tick is set.
        action(QStringLiteral("Checkspelling1"))->setChecked(choices.checkSpelling);
        Checkspelling1Click();
    }
}

} // namespace velbrook
