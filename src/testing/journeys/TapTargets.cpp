/*
 * Reads the display list to work out where a finger would land and what would take the tap. Both
 * searches walk the shown objects from the stage down, take each match's centre in stage
 * coordinates, and compare it with the native text boxes and the stage's hit test. One search
 * starts from a text or name and keeps the matches a tap misses, with the reason, which the
 * failure message then reads from the first of them. The other starts from what listens for taps
 * and keeps only what is reached. Nothing is stored between calls, so a result describes the stage
 * as it was at that moment.
 */
#include "testing/journeys/TapTargets.h"

#include "art/Symbol.h"
#include "art/SymbolManifest.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/InteractiveObject.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace brimble::testing {

namespace {

std::string lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold in non-ASCII text. Folding goes byte by byte, so letters of
    // several bytes are not matched across case.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

std::string collapsed(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A gap is only remembered here and written before the next visible character. Leading
            // space is dropped because out is still empty, and trailing space because no character
            // follows: "  a \n\t b  " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank)
            out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
    return out;
}

void eachShown(const std::shared_ptr<rt::DisplayObject>& from,
    const std::function<void(const std::shared_ptr<rt::DisplayObject>&)>& visit)
{
    // Returning before the children are walked hides the whole branch, so a child that is itself
    // visible is not visited under a hidden parent.
    if (!from || !from->visible() || from->alpha() <= 0)
        return;
    visit(from);
    if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from)) {
        for (int i = 0; i < container->numChildren(); ++i)
            eachShown(container->getChildAt(i), visit);
    }
}

std::string captionOf(const rt::DisplayObject& object)
{
    auto* button = dynamic_cast<const rt::SimpleButton*>(&object);
    // Anything but a simple button leaves look null; both casts below then fail and the caption is
    // empty.
    auto look = button ? button->currentState() : nullptr;
    // The state can be a text field itself or a container of them. In a container only direct
    // children are read, joined by a blank: "Play" and "now" give "Play now".
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(look))
        return collapsed(field->text());
    std::string out;
    if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(look)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            if (auto field = std::dynamic_pointer_cast<rt::TextField>(container->getChildAt(i));
                field && field->visible())
                out += (out.empty() ? "" : " ") + collapsed(field->text());
        }
    }
    return out;
}

bool isWithin(const rt::DisplayObject* inner, const rt::DisplayObject* outer)
{
    // The walk starts at inner itself, so an object counts as within itself. A null inner gives
    // false.
    for (const rt::DisplayObject* o = inner; o; o = o->parent().get()) {
        if (o == outer)
            return true;
    }
    return false;
}

std::string describe(const rt::DisplayObject& object)
{
    std::string out = object.classInfo().qualifiedName;
    if (!object.name().empty())
        out += " \"" + object.name() + "\"";
    if (auto field = dynamic_cast<const rt::TextField*>(&object))
        out += " showing \"" + collapsed(field->text()) + "\"";
    return out;
}

std::string shortName(const std::string& qualified)
{
    // "::" is looked for before the dot, so "a.b::C" gives "C". A name with neither separator
    // comes back whole.
    if (auto at = qualified.rfind("::"); at != std::string::npos)
        return qualified.substr(at + 2);
    auto dot = qualified.rfind('.');
    return dot == std::string::npos ? qualified : qualified.substr(dot + 1);
}

std::string hitPath(const rt::Stage& stage, const rt::DisplayObject& object)
{
    std::string path;
    // Climbs from the object and puts each part in front, stopping short of the stage, so the
    // stage's own path is empty.
    for (const rt::DisplayObject* o = &object; o && o != &stage; o = o->parent().get()) {
        std::string part = o->name();
        if (auto* symbol = dynamic_cast<const Symbol*>(o);
            (part.empty() || part.rfind("instance", 0) == 0) && symbol && symbol->manifest())
            part = shortName(symbol->manifest()->qualifiedName());
        // Still unnamed here means no symbol manifest supplied a name. A name beginning with
        // "instance" counts as none, even if it was set on purpose.
        if (part.empty() || part.rfind("instance", 0) == 0)
            part = shortName(o->classInfo().qualifiedName);
        path = path.empty() ? part : part + "." + path;
    }
    return path;
}

// Every shown object showing that text or named so, that a player could aim at; those a tap
// reaches first, top to bottom of the screen.
std::vector<TapCandidate> tapCandidates(const std::shared_ptr<rt::Stage>& stage, std::string_view textOrName)
{
    std::vector<TapCandidate> exact;
    std::vector<TapCandidate> anyCase;
    if (!stage)
        return {};
    // Only texts are compared in collapsed form; names are compared with textOrName exactly as
    // given, case and blanks included.
    const std::string wanted = collapsed(textOrName);
    const std::string wantedLower = lower(wanted);
    const rt::Rectangle stageRect(0, 0, stage->stageWidth(), stage->stageHeight());
    eachShown(stage, [&](const std::shared_ptr<rt::DisplayObject>& object) {
        // Named so: its instance name, or the symbol it is built from (an icon button has no text).
        bool named = object->name() == textOrName;
        if (auto* symbol = dynamic_cast<const Symbol*>(object.get()); !named && symbol && symbol->manifest())
            named = shortName(symbol->manifest()->qualifiedName()) == textOrName;
        bool same = false;
        bool sameAnyCase = false;
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(object)) {
            std::string text = collapsed(field->text());
            same = text == wanted;
            sameAnyCase = !same && lower(text) == wantedLower;
        } else if (std::string caption = captionOf(*object); !caption.empty()) {
            same = caption == wanted;
            sameAnyCase = !same && lower(caption) == wantedLower;
        }
        if (!named && !same && !sameAnyCase)
            return;
        TapCandidate found;
        found.object = object;
        found.bounds = object->getBounds(stage.get());
        // An object without area has no point to aim at, so it is left out rather than reported as
        // covered.
        if (found.bounds.width <= 0 || found.bounds.height <= 0)
            return;
        found.x = found.bounds.x + found.bounds.width / 2;
        found.y = found.bounds.y + found.bounds.height / 2;
        // One unit of slack on each side absorbs rounding: on a stage 640 wide, bounds from -1 to
        // 641 still count as inside.
        found.insideStage = stageRect.contains(found.x, found.y) && found.bounds.x >= -1 && found.bounds.y >= -1
            && found.bounds.x + found.bounds.width <= stageRect.width + 1
            && found.bounds.y + found.bounds.height <= stageRect.height + 1;
        // A native text box over the centre skips the hit test, so coveredBy stays empty and the
        // candidate counts as reached.
        bool onNativeText = false;
        for (const auto& text : stage->stageTexts())
            onNativeText = onNativeText || (text->visible() && text->viewPort().contains(found.x, found.y));
        if (!onNativeText) {
            auto hit = stage->hitTarget(found.x, found.y);
            // The hit reaches it, a part of it, or the button it is the label of (not a backdrop
            // that merely holds it).
            auto listens = [&](const rt::InteractiveObject& o) {
                return o.hasEventListener("click") || o.hasEventListener("mouseDown") || o.hasEventListener("mouseUp");
            };
            // When the hit is an ancestor, it must listen for taps or be clearly narrower than the
            // stage. At 640 wide the limit is 627.2: a silent 640-wide holder counts as covering
            // its text, while a 300-wide button passes. The stage itself does not qualify.
            bool reaches = hit
                && (isWithin(hit.get(), object.get())
                    || (hit.get() != stage.get() && isWithin(object.get(), hit.get())
                        && (listens(*hit) || hit->getBounds(stage.get()).width <= stageRect.width * 0.98)));
            if (!reaches)
                found.coveredBy = hit ? describe(*hit) : std::string("nothing");
        }
        (named || same ? exact : anyCase).push_back(std::move(found));
    });
    // A native text box stands where its placeholder field was, hidden: that field's name aims at it.
    if (exact.empty() && anyCase.empty()) {
        eachShown(stage, [&](const std::shared_ptr<rt::DisplayObject>& object) {
            // The walk skips hidden objects, so the hidden field is looked for among the children
            // of each shown container.
            auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(object);
            for (int i = 0; container && i < container->numChildren(); ++i) {
                auto field = std::dynamic_pointer_cast<rt::TextField>(container->getChildAt(i));
                if (!field || field->visible() || field->name() != textOrName)
                    continue;
                TapCandidate found;
                found.object = field;
                found.bounds = field->getBounds(stage.get());
                found.x = found.bounds.x + found.bounds.width / 2;
                found.y = found.bounds.y + found.bounds.height / 2;
                found.insideStage = stageRect.contains(found.x, found.y);
                bool covered = false;
                for (const auto& text : stage->stageTexts())
                    covered = covered || (text->visible() && text->viewPort().contains(found.x, found.y));
                // Without a visible native box over its centre, a hidden field is no target and is
                // dropped.
                if (covered)
                    exact.push_back(std::move(found));
            }
        });
    }
    std::vector<TapCandidate>& chosen = exact.empty() ? anyCase : exact;
    // Reachable candidates come first whatever their height: one at y 930 in the open precedes a
    // covered one at 440. Equal heights keep drawing order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const TapCandidate& a, const TapCandidate& b) {
        bool aOk = a.insideStage && a.coveredBy.empty();
        bool bOk = b.insideStage && b.coveredBy.empty();
        if (aOk != bOk)
            return aOk;
        return a.y < b.y;
    });
    return chosen;
}

std::string whyNotTappable(const std::shared_ptr<rt::Stage>& stage, std::string_view textOrName)
{
    auto found = tapCandidates(stage, textOrName);
    if (found.empty())
        return "nothing shown shows that text or has that name";
    // The first candidate is the best one after sorting. The message assumes a tap misses it,
    // since coveredBy is empty for one that is reached.
    const TapCandidate& first = found.front();
    std::ostringstream why;
    why << describe(*first.object) << " at (" << first.bounds.x << ", " << first.bounds.y << ", " << first.bounds.width
        << " x " << first.bounds.height << ")";
    if (!first.insideStage)
        why << " lies outside the stage";
    else
        why << " is covered at its centre by " << first.coveredBy;
    return why.str();
}

std::vector<Tappable> tappablesOnTop(const std::shared_ptr<rt::Stage>& stage)
{
    std::vector<Tappable> out;
    if (!stage)
        return out;
    const double width = stage->stageWidth();
    const double height = stage->stageHeight();
    // Holds the objects hit so far, so that one hit yields one entry. Parents are visited before
    // children, so a listening row claims the hit ahead of a listening part inside it.
    std::set<const rt::DisplayObject*> reached;
    eachShown(stage, [&](const std::shared_ptr<rt::DisplayObject>& object) {
        auto* interactive = dynamic_cast<const rt::InteractiveObject*>(object.get());
        // A listener on the stage itself would otherwise make the whole screen a target.
        if (!interactive || object.get() == stage.get())
            return;
        const bool listens = interactive->hasEventListener("click") || interactive->hasEventListener("mouseDown")
            || interactive->hasEventListener("mouseUp");
        // A simple button is kept even without listeners of its own.
        if (!listens && !dynamic_cast<const rt::SimpleButton*>(interactive))
            return;
        auto bounds = object->getBounds(stage.get());
        if (bounds.width < 2 || bounds.height < 2)
            return;
        // Where a finger lands: its centre, kept inside the stage for a wide row.
        const double x = std::clamp(bounds.x + bounds.width / 2, 1.0, width - 1);
        const double y = std::clamp(bounds.y + bounds.height / 2, 1.0, height - 1);
        // An object wholly off the stage fails here: one from 700 to 900 is clamped to 639,
        // outside its own bounds.
        if (!bounds.contains(x, y))
            return;
        // The native box takes the finger at that point, so here, unlike in tapCandidates, the
        // object is dropped.
        for (const auto& text : stage->stageTexts()) {
            if (text->visible() && text->viewPort().contains(x, y))
                return;
        }
        auto hit = stage->hitTarget(x, y);
        // The insert comes last on purpose: a covered row whose hit is the sheet above it must not
        // mark the sheet as already listed.
        if (!hit || !isWithin(hit.get(), object.get()) || !reached.insert(hit.get()).second)
            return;
        Tappable found;
        found.path = hitPath(*stage, *object);
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(object))
            found.label = collapsed(field->text());
        else
            found.label = captionOf(*object);
        found.hitPath = hitPath(*stage, *hit);
        found.x = x;
        found.y = y;
        out.push_back(std::move(found));
    });
    // Stable, so things at the same height, such as a row and a close button both centred at 40,
    // stay in drawing order.
    std::stable_sort(out.begin(), out.end(), [](const Tappable& a, const Tappable& b) { return a.y < b.y; });
    return out;
}

} // namespace brimble::testing
