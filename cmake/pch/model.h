// Headers most model files include, parsed once for all model libraries.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>
