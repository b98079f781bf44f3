// RadioGroup: a titled box of radio buttons of which at most one is chosen. Until the first
// choice none is, and itemIndex() is -1.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace velbrook {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &title, const QStringList &items, QWidget *parent = nullptr);

    int itemIndex() const;
    // -1 chooses none.
    void setItemIndex(int index);
    QRadioButton *item(int index) const;
    int count() const;

signals:
    // The user chose an item.
    void itemClicked();

private:
    QButtonGroup *m_buttons;
};

} // namespace velbrook
