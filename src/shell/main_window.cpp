#include "shell/main_window.h"

#include "platform/textnum.h"

namespace vendaro {

namespace {
const char* const kTabCaptions[Main::TabCount] = {
    " Прайс", " Заказ", " Склад", " Клиенты", "Прайс-печать", " Настройки",
    " Модуль", " Журналы", " Фирма", " Ценники", "Проверка", " Конструктор"};
}

Main::Main(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Вендаро"));
    setFixedSize(Px(11910), Px(8265));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(0, Px(840), Px(11895), Px(7335));
    for (const char* caption : kTabCaptions)
        SSTab1->addTab(new QWidget(SSTab1), QString::fromUtf8(caption));
}

} // namespace vendaro
