// Reads a column of the current data row where a declaration (QFETCH) cannot stand.
#pragma once

#include <QTest>

template <typename T>
T fetch(const char *column)
{
    return *static_cast<T *>(QTest::qData(column, qMetaTypeId<T>()));
}
