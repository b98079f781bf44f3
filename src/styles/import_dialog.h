// TForm15: the import dialog. It asks for the name or URL of a style sheet to import, typed or
// picked with "Local file", and hands it back as ImportSheet. It never touches the editor.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velbrook {

class Platform;

class TForm15 : public QDialog {
    Q_OBJECT
public:
    explicit TForm15(Platform &platform, QWidget *parent = nullptr);

    static constexpr const char *kStyleSheetFilter = "Style sheets|*.css|All files|*.*";

    // The box's text at OK, as typed (possibly empty); emptied at each showing and by Cancel.
    QString ImportSheet;
    // The full path of the page being edited, asked when a local file is picked.
    std::function<QString()> DocumentPath = [] { return QString(); };

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button2 = nullptr;

public slots:
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Platform &m_platform;
};

} // namespace velbrook
