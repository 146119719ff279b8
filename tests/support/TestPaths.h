#pragma once

#include <QString>

// Where the tests find their fixtures, the shipped data and the built programs.
namespace TestPaths {
QString Fixtures(const QString& relative = QString());
QString Source(const QString& relative = QString());
QString Bin(const QString& relative = QString());
} // namespace TestPaths
