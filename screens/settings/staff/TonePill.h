#pragma once
// A pill in the colour of a tone, taken at paint time, so it reads on the light and the dark
// theme alike and follows a live switch between them. colour() stays the tone's own colour.
#include "app/theme/Tone.h"
#include "app/widgets/feedback/Pill.h"

namespace mw {

class TonePill : public Pill {
    Q_OBJECT

  public:
    TonePill(const QString& label, Tone tone, QWidget* parent = nullptr);

    Tone tone() const { return tone_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Tone tone_;
};

}  // namespace mw
