#pragma once

#include <QString>

namespace quorvinel {

// A byte count as text: "0 Б" for 0 or less, else the value in Б, КБ, МБ or
// ГБ (1024 apart, gigabytes the largest) with 2 decimals below 10, 1 below
// 100 and none above: "1023 Б", "1.00 КБ", "10.0 КБ", "1.50 МБ", "1024 ГБ".
QString formatByteSize(qint64 bytes);

}  // namespace quorvinel
