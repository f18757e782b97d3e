/*
 * Keeps the number in a dynamic object that a tween changes, and on each update callback reads it
 * back as an integer and writes it to the text field.
 */
#include "ui/quiz/TextNumberAnimator.h"

#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "tween/FrameTween.h"
#include "ui/quiz/QuizTween.h"

#include <string>

namespace brimble {

TextNumberAnimator::TextNumberAnimator(std::shared_ptr<rt::TextField> textfield, std::int32_t startValue)
    : textfield(std::move(textfield))
    , _counter(rt::Value::object({{"value", startValue}}))
{
    updateText();
}

TextNumberAnimator::~TextNumberAnimator()
{
    if (tween)
        tween->kill();
}

std::int32_t TextNumberAnimator::value() const
{
    // The tween leaves fractions in between, so 7.9 reads as 7.
    return rt::toInt32(_counter.get("value").toNumber());
}

void TextNumberAnimator::animateTo(std::int32_t destinationValue, double seconds)
{
    if (tween && tween->isActive())
        tween->pause();
    // Written as a negation so that NaN jumps too, like zero and negative times.
    if (!(seconds > 0)) {
        tween.reset();
        // Set the number first, because updateText() reads it back from the counter.
        _counter.set("value", destinationValue);
        updateText();
        return;
    }
    rt::Value counter = _counter;
    TextNumberAnimator* self = this;
    // The destructor kills the tween, so the callback never outlives this counter.
    tween = QuizTween::toValue(
        counter, seconds, {{"value", destinationValue}}, QuizTween::Options().updating([self] { self->updateText(); }));
}

void TextNumberAnimator::updateText()
{
    // Without a field the count still runs and value() still follows it.
    if (textfield)
        textfield->setText(std::to_string(value()));
}

} // namespace brimble
