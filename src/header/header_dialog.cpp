#include "header/header_dialog.h"

#include "header/head_model.h"
#include "header/page_skeleton.h"
#include "pickers/colour_picker.h"
#include "pickers/image_picker.h"
#include "toolkit/color_swatch.h"
#include "toolkit/dialog_controls.h"
#include "toolkit/file_names.h"
#include "toolkit/keyboard_focus.h"
#include "toolkit/platform.h"
#include "toolkit/spin_edit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velbrook {

using namespace controls;

namespace {

// Body colour attributes have room for 20 characters.
constexpr int kColourAttrCapacity = 20;

ColorSwatch *swatch(const char *name, const QString &accessibleName, QWidget *parent)
{
    auto *result = new ColorSwatch(parent);
    result->setObjectName(QLatin1String(name));
    result->setAccessibleName(accessibleName);
    return result;
}

} // namespace

TForm12::TForm12(Platform &platform, TForm6 *colourPicker, TForm4 *imageDialog, QWidget *parent)
    : QDialog(parent), m_platform(platform), m_colourPicker(colourPicker), m_imageDialog(imageDialog)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(tr("New HTML document"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Created top to bottom, so Tab goes through the controls in the order they are shown.
    Label10 = label(tr("&Title:"), "Label10", this);
    Edit5 = lineEdit("Edit5", Label10, this);
    Label1 = label(tr("&Author:"), "Label1", this);
    Edit1 = lineEdit("Edit1", Label1, this);
    Label2 = label(tr("&Keywords"), "Label2", this);
    Edit2 = lineEdit("Edit2", Label2, this);
    Label3 = label(tr("&Description:"), "Label3", this);
    Edit3 = lineEdit("Edit3", Label3, this);
    Label11 = label(tr("&Base URL"), "Label11", this);
    Edit6 = lineEdit("Edit6", Label11, this);
    Label12 = label(tr("&Stylesheet"), "Label12", this);
    Edit7 = lineEdit("Edit7", Label12, this);
    Button14 = nonAutoDefaultButton(tr("Local &file"), "Button14", this);
    Label13 = label(tr("&Refresh"), "Label13", this);
    SpinEdit1 = spinEdit("SpinEdit1", Label13, this);
    SpinEdit1->setValue(0);
    SpinEdit1->setMinimumWidth(80);
    Edit8 = lineEdit("Edit8", nullptr, this);
    Edit8->setAccessibleName(tr("Refresh URL"));
    Bevel1 = rule("Bevel1", this);
    Label4 = label(tr("Background &image: "), "Label4", this);
    Edit4 = lineEdit("Edit4", Label4, this);
    Button3 = nonAutoDefaultButton(tr("Set"), "Button3", this);
    Button3->setAccessibleName(tr("Set background image"));

    // A colour row's label leads to its Set button; the buttons say which colour they change.
    const auto colourRow = [this](QLabel *&rowLabel, const char *labelName, const QString &caption,
                                  ColorSwatch *&rowSwatch, const char *swatchName, QPushButton *&set,
                                  const char *setName, QPushButton *&clear, const char *clearName) {
        const QString name = QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
        rowLabel = label(caption, labelName, this);
        rowSwatch = swatch(swatchName, name, this);
        set = nonAutoDefaultButton(tr("Set"), setName, this);
        set->setAccessibleName(tr("Set ") + name.toLower());
        rowLabel->setBuddy(set);
        clear = nonAutoDefaultButton(tr("Clear"), clearName, this);
        clear->setAccessibleName(tr("Clear ") + name.toLower());
    };
    colourRow(Label5, "Label5", tr("Te&xt color:"), Panel1, "Panel1", Button4, "Button4", Button9, "Button9");
    colourRow(Label6, "Label6", tr("Back&ground color:"), Panel2, "Panel2", Button5, "Button5", Button10, "Button10");
    colourRow(Label7, "Label7", tr("&Link color"), Panel3, "Panel3", Button6, "Button6", Button11, "Button11");
    colourRow(Label8, "Label8", tr("Acti&ve link color"), Panel4, "Panel4", Button7, "Button7", Button12, "Button12");
    colourRow(Label9, "Label9", tr("Visit&ed link color"), Panel5, "Panel5", Button8, "Button8", Button13, "Button13");
    m_colourRows = {{{Panel1, &HeaderFields::TextColorAttr, " text="},
                     {Panel2, &HeaderFields::BgColorAttr, " bgcolor="},
                     {Panel3, &HeaderFields::LinkColorAttr, " link="},
                     {Panel4, &HeaderFields::ALinkColorAttr, " alink="},
                     {Panel5, &HeaderFields::VLinkColorAttr, " vlink="}}};

    Button2 = nonAutoDefaultButton(tr("Cancel"), "Button2", this);
    Button1 = nonAutoDefaultButton(tr("OK"), "Button1", this);
    Button1->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, &TForm12::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm12::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm12::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm12::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm12::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm12::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm12::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm12::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TForm12::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TForm12::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TForm12::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TForm12::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &TForm12::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TForm12::Button14Click);

    auto *layout = new QGridLayout(this);
    int row = 0;
    for (auto [rowLabel, box] : {std::pair{Label10, Edit5}, {Label1, Edit1}, {Label2, Edit2},
                                 {Label3, Edit3}, {Label11, Edit6}}) {
        layout->addWidget(rowLabel, row, 0);
        layout->addWidget(box, row++, 1, 1, 3);
    }
    layout->addWidget(Label12, row, 0);
    layout->addWidget(Edit7, row, 1, 1, 2);
    layout->addWidget(Button14, row++, 3);
    auto *refresh = new QHBoxLayout;
    refresh->addWidget(SpinEdit1);
    refresh->addWidget(Edit8, 1);
    layout->addWidget(Label13, row, 0);
    layout->addLayout(refresh, row++, 1, 1, 3);
    layout->addWidget(Bevel1, row++, 0, 1, 4);
    layout->addWidget(Label4, row, 0);
    layout->addWidget(Edit4, row, 1, 1, 2);
    layout->addWidget(Button3, row++, 3);
    const std::array<std::array<QWidget *, 4>, 5> colourWidgets{{{Label5, Panel1, Button4, Button9},
                                                                 {Label6, Panel2, Button5, Button10},
                                                                 {Label7, Panel3, Button6, Button11},
                                                                 {Label8, Panel4, Button7, Button12},
                                                                 {Label9, Panel5, Button8, Button13}}};
    for (const auto &widgets : colourWidgets) {
        for (int column = 0; column < 4; ++column)
            layout->addWidget(widgets[column], row, column);
        ++row;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    layout->addLayout(buttons, row, 0, 1, 4);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);
}

void TForm12::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    focusFirstInput(this);
}

void TForm12::FormActivate()
{
    // The refresh lasts for one use; everything else is where the last use left it. Only a
    // page's own refresh, given for this showing, is shown.
    SpinEdit1->setValue(m_shownRefreshSeconds);
    SpinEdit1->setMinimumWidth(80);
    Edit8->setText(m_shownRefreshUrl);
    m_shownRefreshSeconds = 0;
    m_shownRefreshUrl.clear();
    HeaderRefresh.clear();
}

void TForm12::ShowValues(const HeaderValues &values)
{
    Edit5->setText(values.title);
    Edit1->setText(values.author);
    Edit2->setText(values.keywords);
    Edit3->setText(values.description);
    Edit6->setText(values.base);
    Edit7->setText(values.styleSheet);
    Edit4->setText(values.background);
    m_shownRefreshSeconds = values.refreshSeconds;
    m_shownRefreshUrl = values.refreshUrl;
    const std::array<const QString *, 5> colours{&values.textColor, &values.bgColor, &values.linkColor,
                                                 &values.aLinkColor, &values.vLinkColor};
    for (size_t row = 0; row < m_colourRows.size(); ++row)
        ShowColour(m_colourRows[row], *colours[row]);
}

HeaderValues TForm12::BoxValues() const
{
    HeaderValues values;
    values.title = Edit5->text();
    values.author = Edit1->text();
    values.keywords = Edit2->text();
    values.description = Edit3->text();
    values.base = Edit6->text();
    values.styleSheet = Edit7->text();
    values.refreshSeconds = SpinEdit1->value();
    values.refreshUrl = Edit8->text();
    values.background = Edit4->text();
    values.textColor = ColourValue(m_colourRows[0]);
    values.bgColor = ColourValue(m_colourRows[1]);
    values.linkColor = ColourValue(m_colourRows[2]);
    values.aLinkColor = ColourValue(m_colourRows[3]);
    values.vLinkColor = ColourValue(m_colourRows[4]);
    return values;
}

// A page's colour, written as the page has it ("red", "#f00"), fills the field as Set would
// with the value in quotes; the swatch shows it when it names a colour.
void TForm12::ShowColour(const ColourRow &row, const QString &value)
{
    if (value.isEmpty()) {
        ClearColour(row);
        return;
    }
    const QString quoted = attributeValueText(value, u'"');
    this->*row.field = QLatin1String(row.attribute) + quoted;
    const QColor colour = QColor::fromString(value);
    if (colour.isValid())
        row.swatch->setColor(colour, quoted);
    else
        row.swatch->clearColor();
}

// The colour of a field without its attribute name and quotes; empty when none is set.
QString TForm12::ColourValue(const ColourRow &row) const
{
    QString value = (this->*row.field).mid(qsizetype(qstrlen(row.attribute)));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value;
}

void TForm12::Button1Click()
{
    HeaderConfirmed = true;
    // An emptied box leaves its field as an earlier OK set it.
    const auto take = [](const QLineEdit *box, QString &field, const QString &prefix = QString()) {
        if (!box->text().isEmpty())
            field = prefix + box->text();
    };
    take(Edit1, HeaderAuthor);
    take(Edit2, HeaderKeywords);
    take(Edit3, HeaderDescription);
    take(Edit4, BackgroundAttr, QStringLiteral(" background="));
    take(Edit5, HeaderTitle);
    take(Edit6, HeaderBase);
    take(Edit7, HeaderStyleSheet);
    if (!Edit8->text().isEmpty())
        HeaderRefresh = refreshTag(SpinEdit1->value(), Edit8->text());
    accept();
}

void TForm12::Button2Click()
{
    reject();
}

void TForm12::reject()
{
    // Cancel, Escape and the close box.
    HeaderConfirmed = false;
    QDialog::reject();
}

void TForm12::Button3Click()
{
    PickImageInto(m_platform, m_imageDialog, Edit4);
}

void TForm12::SetColour(const ColourRow &row)
{
    if (PickColorInto(m_platform, *m_colourPicker, *row.swatch))
        this->*row.field = (QLatin1String(row.attribute) + row.swatch->colorText()).left(kColourAttrCapacity);
}

void TForm12::ClearColour(const ColourRow &row)
{
    row.swatch->clearColor();
    (this->*row.field).clear();
}

void TForm12::Button4Click() { SetColour(m_colourRows[0]); }
void TForm12::Button5Click() { SetColour(m_colourRows[1]); }
void TForm12::Button6Click() { SetColour(m_colourRows[2]); }
void TForm12::Button7Click() { SetColour(m_colourRows[3]); }
void TForm12::Button8Click() { SetColour(m_colourRows[4]); }
void TForm12::Button9Click() { ClearColour(m_colourRows[0]); }
void TForm12::Button10Click() { ClearColour(m_colourRows[1]); }
void TForm12::Button11Click() { ClearColour(m_colourRows[2]); }
void TForm12::Button12Click() { ClearColour(m_colourRows[3]); }
void TForm12::Button13Click() { ClearColour(m_colourRows[4]); }

void TForm12::Button14Click()
{
    const QString path = m_platform.openFileName(this, tr(kStyleSheetFilter));
    if (!path.isEmpty())
        Edit7->setText(localReference(path, DocumentPath()));
}

} // namespace velbrook
