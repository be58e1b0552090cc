#pragma once
// A single-parameter control away from the front panel: it owns a descriptor of its own
// (XarV) that draws the control and takes the mouse as a panel control would, sending through
// the one parameter dispatch. After every mouse action it copies the catalogue's value of the
// parameter into its descriptor (the panel's control is the one the dispatch updates) and
// raises Changed. Before InitializeSC it draws nothing and ignores the mouse.
#include <QWidget>
#include <memory>

class QvLVirCont;

class Single_Class : public QWidget
{
    Q_OBJECT
public:
    explicit Single_Class(QWidget *parent = nullptr);
    ~Single_Class() override;

    int LayerType = 0;
    QvLVirCont *XarV() const { return m_desc.get(); }

    // A new descriptor set up with the panel controls' twelve arguments; value 0, no repaint.
    void InitializeSC(qint64 number, qint64 section, const QString &caption, qint64 left, qint64 top, qint64 width,
                      qint64 height, qint64 min, qint64 max, qint64 kind, qint64 displayKind, qint64 twelfth);
    // Stores the value (clamped) and repaints; with send it goes through the dispatch.
    void Par_SetValue(int unused, qint64 value, bool send);
    // The edit program's byte of the parameter, without sending.
    void JustSetValue();

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void mirror();
    qint64 catalogueValue() const;
    QPoint relative(const QPointF &p) const;

    std::unique_ptr<QvLVirCont> m_desc;
    bool m_dragging = false;
};
