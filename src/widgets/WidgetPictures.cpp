/*
 * Looks pictures up by item name through a replaceable provider. Two providers are held: the
 * resource provider, and the one in use, which picture() calls and which setProvider can swap and
 * later restore.
 */
#include "widgets/WidgetPictures.h"

#include <utility>

namespace WidgetPictures {

namespace {
QImage noPicture(const QString &)
{
    return QImage();
}

Provider &resourceProvider()
{
    // A local static is built on first use, so it is ready even when called during another file's
    // static initialisation.
    static Provider p = noPicture;
    return p;
}

Provider &provider()
{
    static Provider p = noPicture;
    return p;
}
} // namespace

void setResourceProvider(Provider p)
{
    resourceProvider() = p ? std::move(p) : Provider(noPicture);
    // Installing the resource provider also puts it in use, which ends any replacement made by
    // setProvider.
    provider() = resourceProvider();
}

void setProvider(Provider p)
{
    provider() = p ? std::move(p) : resourceProvider();
}

QImage picture(const QString &item)
{
    return provider()(item);
}

// The accessor's name is also the item string, so renaming an accessor changes which picture it
// asks for.
#define RIR5_PICTURE(name) \
    QImage name() { return picture(QStringLiteral(#name)); }

RIR5_PICTURE(ButtSlvL)
RIR5_PICTURE(ButtSlvR)
RIR5_PICTURE(ButtSlvL18)
RIR5_PICTURE(ButtSlvR18)
RIR5_PICTURE(msButtSlvL)
RIR5_PICTURE(msButtSlvR)
RIR5_PICTURE(ButtSver)
RIR5_PICTURE(ButtSver_T)
RIR5_PICTURE(ButtSver_B)
RIR5_PICTURE(Top_Ver)
RIR5_PICTURE(Bottom_Ver)
RIR5_PICTURE(Thumb_Ver)
RIR5_PICTURE(Left_Hor)
RIR5_PICTURE(right_Hor)
RIR5_PICTURE(Thumb_Hor)
RIR5_PICTURE(LED_Ch0)
RIR5_PICTURE(LED_Ch1)
RIR5_PICTURE(Arrowleft)
RIR5_PICTURE(Arrowright)
RIR5_PICTURE(MoLCD)
RIR5_PICTURE(vev_but_rect)
RIR5_PICTURE(vev_but_rect_on)

#undef RIR5_PICTURE

} // namespace WidgetPictures
