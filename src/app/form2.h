// TForm2: the About box, showing the program's icon and title.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velbrook {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(const QString &appTitle, QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_picturesDrawn = false;
};

} // namespace velbrook
