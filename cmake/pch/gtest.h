// Headers every GoogleTest program includes, parsed once for all of them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>
