// The brightness correction of a raster: a slider from -255 to 255 with its number field. The slider writes
// the field, leaving the field moves the slider, Enter in the field moves the focus to the slider.
#pragma once

#include <QWidget>

class QLineEdit;
class QSlider;

namespace tarvo {

class TJasPanel : public QWidget {
public:
    explicit TJasPanel(QWidget* Parent);
    int Value() const;
    // Clamped to -255..255.
    void SetValue(int V);

    QSlider* TrackBar1 = nullptr;
    QLineEdit* EdJas = nullptr;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    void FieldLeft();
};

} // namespace tarvo
