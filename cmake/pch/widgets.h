// Headers most widget files include, parsed once for all widget libraries.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>
