#pragma once
// A static icon that reports clicks, as an icon control with notification does.

#include <QIcon>
#include <QLabel>

namespace zx {

class CIconLabel : public QLabel {
    Q_OBJECT
public:
    explicit CIconLabel(const QIcon& icon, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QIcon m_icon;
};

} // namespace zx
