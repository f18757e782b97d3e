/*
 * Shows a sheet that slides up from the bottom of the stage and hosts a content page, over which a
 * child page can be pushed and popped. Pages are made by class name from a table of factories that
 * registerPage fills beforehand. build() and openPopUp() only prepare art and set _state;
 * onContentRefreshed() then picks the movement for that state, and endOfAnimation() settles
 * frames, buttons and pages. The sheet ends once, either by its closing slide through destroy() or
 * by being taken away through onLeave(), and both complete the caller's future.
 */
#include "ui/popups/GenericPopUp.h"

#include "art/SymbolLibrary.h"
#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/UIUtils.h"
#include "ui/popups/PopUpContent.h"
#include "ui/screens/ScreenArt.h"
#include "ui/tween/Tween.h"

#include <map>

namespace brimble {

namespace {

// Built on first use, so pages can be registered at any point of start-up, static initialisers
// included.
std::map<std::string, GenericPopUp::PageFactory, std::less<>>& pages()
{
    static std::map<std::string, GenericPopUp::PageFactory, std::less<>> factories;
    return factories;
}

Tween::PropertyTween tweenObject(
    std::shared_ptr<rt::ScriptObject> object, std::string property, double start, double end)
{
    return Tween::PropertyTween {std::move(object), std::move(property), start, end, Tween::EASING_HALF_SINE_OUT};
}

} // namespace

// Works in two steps because makePage() locks a weak reference to the sheet, which needs a shared
// owner that does not exist yet inside the constructor. An unknown page name still gives a sheet,
// with a null page.
std::shared_ptr<GenericPopUp> GenericPopUp::create(
    const std::string& contentPopUp, const rt::Value& purchase, FuturePtr future)
{
    std::shared_ptr<GenericPopUp> sheet(new GenericPopUp(purchase, std::move(future)));
    sheet->_contentPopUp = sheet->makePage(contentPopUp, purchase);
    return sheet;
}

GenericPopUp::GenericPopUp(const rt::Value& purchase, FuturePtr future)
    : _future(std::move(future))
    , _purchase(purchase)
{
}

const rt::ClassInfo& GenericPopUp::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().GenericPopUp.qualifiedName, nullptr);
    return info;
}

// Declares the class before any sheet exists and lets registry users create one as a plain Sprite.
// The contentPopUp hook returns null for an object that is not a GenericPopUp.
void GenericPopUp::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.GenericPopUp.qualifiedName, nullptr);
    registry.GenericPopUp.factory
        = [](const std::string& content, const rt::Value& purchase,
              const FuturePtr& future) -> std::shared_ptr<rt::Sprite> { return create(content, purchase, future); };
    registry.GenericPopUp.contentPopUp = [](rt::DisplayObject& sheet) -> std::shared_ptr<rt::DisplayObject> {
        auto* popup = dynamic_cast<GenericPopUp*>(&sheet);
        return popup ? popup->contentPopUp() : nullptr;
    };
}

// Registering the same name again replaces the earlier factory.
void GenericPopUp::registerPage(const std::string& qualifiedName, PageFactory factory)
{
    pages()[qualifiedName] = std::move(factory);
}

// Returns null after logging when no factory has the name, so callers must check the result.
std::shared_ptr<PopUpContent> GenericPopUp::makePage(const std::string& className, const rt::Value& argument)
{
    auto found = pages().find(className);
    if (found == pages().end()) {
        Logger::error("GenericPopUp", "no page of the class " + className);
        return nullptr;
    }
    return found->second(weakSelf(this).lock(), argument);
}

// Looked up at each call instead of kept, since a frame change swaps the field.
std::shared_ptr<rt::TextField> GenericPopUp::title() const
{
    return requirePart<rt::TextField>(_popup, "title");
}

void GenericPopUp::onArrive()
{
    // The sheet builds its art once, on its first stay.
    if (!_popup)
        build();
}

void GenericPopUp::build()
{
    _popup = SymbolLibrary::instance().createAs<rt::MovieClip>("GenericPopUpScreen");
    addChild(_popup);
    _topBarHeight = TOP_BAR_HEIGHT;
    if (_contentPopUp)
        _popup->addChild(_contentPopUp);
    _popup->gotoAndStop("firstPopUp");
    const double w = UIUtils::stageWidth;
    const double h = UIUtils::stageHeight;
    // Takes the smaller of the two stage-to-default ratios, so the art fits both ways. A stage 2
    // times the default width and 3 times its height is relatively taller, so the width decides
    // and the scale is 2.
    const double scale = h / w > UIUtils::DEFAULT_HEIGHT / UIUtils::DEFAULT_WIDTH ? w / UIUtils::DEFAULT_WIDTH
                                                                                  : h / UIUtils::DEFAULT_HEIGHT;
    _popup->setScaleX(scale);
    _popup->setScaleY(scale);
    listenToClose();
    _border = 2 + (w * 0.5 - width() * scaleX()) * 0.5;
    if (_border > 0) {
        setX(_border);
        // Stretches the two bars into the side margins. With a border of 10, a bar 600 wide starts
        // at x -10 and becomes 620 wide.
        for (std::string_view name : {"background", "topBar"}) {
            auto edge = requirePart(_popup, name);
            edge->setX(-_border);
            edge->setWidth(edge->width() + 2 * _border);
        }
        if (auto close = part(_popup, "closeButton", "the close button is on the firstPopUp frame only"))
            close->setX(close->x() - _border);
    }
    // Centred only now, because the bars widened above count in the width. The y puts the sheet
    // just below the stage, out of sight until the slide begins.
    _popup->setX(1 + (w - _popup->width()) * 0.5);
    _popup->setY(h);
    // Set before the page's init(), so a page that reports its content from there already finds
    // the sheet ready to slide.
    _state = STATE_SLIDING_UP;
    if (_contentPopUp) {
        _contentPopUp->init();
        _contentPopUp->refreshTitle(title());
    }
}

// Wires the close button found on the current frame. Remembering the wired instance keeps repeated
// calls from adding a second listener, while a new button brought by a frame change is wired
// again. The listener holds the sheet weakly, so the button does not keep it alive.
void GenericPopUp::listenToClose()
{
    auto close = part(_popup, "closeButton", "the close button is on the firstPopUp frame only");
    if (!close || _closeWired.lock() == close)
        return;
    std::weak_ptr<GenericPopUp> weak = weakSelf(this);
    _closeListener = close->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->quit();
    });
    _closeWired = close;
}

// Does the same for the back button, which is there only after the jump to the childPopUp frame.
void GenericPopUp::listenToBack()
{
    auto back = part(_popup, "backButton", "the back button is on the childPopUp frame only");
    if (!back || _backWired.lock() == back)
        return;
    std::weak_ptr<GenericPopUp> weak = weakSelf(this);
    _backListener = back->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onBackButton();
    });
    _backWired = back;
}

// Starts the movement that fits _state, and does nothing while idle, before the art is built or
// after the end. The slide in runs once; a push or pop needs both pages.
void GenericPopUp::onContentRefreshed()
{
    if (!_popup || _ended)
        return;
    auto background = requirePart(_popup, "background");
    const double stageHeight = UIUtils::stageHeight;
    if (_state == STATE_SLIDING_UP) {
        // A page refilled while the sheet still slides in moves it no further.
        if (_tween)
            return;
        if (_contentPopUp && _contentPopUp->popup())
            background->setHeight(_contentPopUp->popup()->height() + 15);
        // The height is read after the background has been sized to the page, as that changes it.
        // From y 1440, a sheet 900 tall stops at 540, its bottom on the stage's edge.
        const double from = _popup->y();
        _tween = Tween::tweenProperty(
            _popup, "y", from, from - _popup->height(), SLIDE_UP_TIME, Tween::EASING_HALF_SINE_OUT);
    } else if (_state == STATE_PUSHING_CONTENT || _state == STATE_POPPING_CONTENT) {
        if (!_contentPopUp || !_previousContentPopUp)
            return;
        auto tweens = std::make_shared<std::vector<Tween::PropertyTween>>();
        const bool pushing = _state == STATE_PUSHING_CONTENT;
        // The sheet moves vertically only if the two pages differ in height; otherwise the pages
        // just slide sideways.
        if (_contentPopUp->height() != _previousContentPopUp->height()) {
            if (pushing) {
                background->setHeight(_contentPopUp->height() + 15);
                // Lifts or lowers the sheet so that background and top bar end at the stage's
                // bottom. For a page 600 tall the background is 615; with a bar of 85, scale 1.5
                // and stage 1440, y becomes 1440 - 1.5 * 700 = 390.
                tweens->push_back(tweenObject(
                    _popup, "y", _popup->y(), stageHeight - _popup->scaleX() * (background->height() + _topBarHeight)));
            } else {
                // Going back, the height follows from the y saved by openPopUp(): for 540, with
                // the same stage and bar, 1440 - 540 - 85 + 20 = 835.
                background->setHeight(stageHeight - _previousPopUpY - _topBarHeight + 20);
                tweens->push_back(tweenObject(_popup, "y", _popup->y(), _previousPopUpY));
            }
        }
        if (pushing) {
            // The new page comes in from the right while the old one leaves by its own width to
            // the left.
            tweens->push_back(tweenObject(_contentPopUp, "x", _contentPopUp->x(), 0));
            tweens->push_back(
                tweenObject(_previousContentPopUp, "x", _previousContentPopUp->x(), -_previousContentPopUp->width()));
        } else {
            // During a pop _contentPopUp is still the child on its way out. The earlier page was
            // hidden when the push ended, so it must be made visible before it slides back.
            tweens->push_back(tweenObject(_contentPopUp, "x", _contentPopUp->x(), 0.5 * _popup->width()));
            tweens->push_back(tweenObject(_previousContentPopUp, "x", _previousContentPopUp->x(), 0));
            _previousContentPopUp->setVisible(true);
        }
        // One tween carries all the parts, so endOfAnimation() runs once per transition.
        _tween = Tween::tweenProperties(tweens, TRANSITION_TIME);
    } else {
        return;
    }
    std::weak_ptr<GenericPopUp> weak = weakSelf(this);
    // destroy() and onLeave() raise the generation, so a result that arrives after the sheet has
    // ended no longer matches and is ignored.
    const int generation = _generation;
    _tween->start()->onResult([weak, generation] {
        auto me = weak.lock();
        if (me && me->_generation == generation)
            me->endOfAnimation();
    });
}

// Puts the sheet at rest after a slide in, push or pop. The frame jump must come before the
// listeners and the title, since the buttons and the title field belong to the frame.
void GenericPopUp::endOfAnimation()
{
    _tween = nullptr;
    if (_state == STATE_PUSHING_CONTENT) {
        _popup->gotoAndStop("childPopUp");
        listenToBack();
        if (_contentPopUp)
            _contentPopUp->refreshTitle(title());
        if (_previousContentPopUp)
            _previousContentPopUp->setVisible(false);
    } else if (_state == STATE_POPPING_CONTENT) {
        _popup->gotoAndStop("firstPopUp");
        listenToClose();
        // The child is removed and the earlier page becomes current again; after that nothing
        // counts as previous.
        if (_contentPopUp && _contentPopUp->parent().get() == _popup.get()) {
            UIUtils::removeFromParent(_contentPopUp);
            _contentPopUp = _previousContentPopUp;
        }
        _previousContentPopUp = nullptr;
        // The title field is the frame's own: the page shown again writes it anew.
        if (_contentPopUp)
            _contentPopUp->refreshTitle(title());
    }
    // Runs after all three movements, with _contentPopUp already the page now in view.
    if (_contentPopUp)
        _contentPopUp->onFocusIn();
    _state = STATE_IDLE;
}

// Makes the page before touching any state, so an unknown target leaves the sheet as it was.
void GenericPopUp::openPopUp(const std::string& target, const rt::Value& argument)
{
    if (!_popup || _ended)
        return;
    auto page = makePage(target, argument);
    if (!page)
        return;
    _state = STATE_PUSHING_CONTENT;
    _previousContentPopUp = _contentPopUp;
    // Kept for the way back, where the pop tween returns the sheet to this y.
    _previousPopUpY = _popup->y();
    _contentPopUp = page;
    // Parks the new page just beyond the right edge. Its init() comes last, when state, parent and
    // position are ready for a refresh it may ask for.
    _contentPopUp->setX(_popup->width());
    _popup->addChild(_contentPopUp);
    _contentPopUp->init();
}

// Drops the listener before moving, so a second click cannot restart the pop. Clearing _backWired
// lets the next push wire the button again. The refresh is called directly because the returning
// page is not initialised anew.
void GenericPopUp::onBackButton()
{
    _state = STATE_POPPING_CONTENT;
    ScreenArt::playClick();
    if (auto back = _backWired.lock())
        back->removeEventListener(rt::MouseEvent::CLICK, _backListener);
    _backWired.reset();
    onContentRefreshed();
}

// Unhooks the close button first, so repeated clicks play only one closing slide.
void GenericPopUp::quit()
{
    if (auto close = _closeWired.lock())
        close->removeEventListener(rt::MouseEvent::CLICK, _closeListener);
    _closeWired.reset();
    ScreenArt::playClick();
    playQuitAnimation();
}

// Moves the whole sheet, not _popup, down by the stage height and calls destroy() on success. The
// tween is returned so that a caller can follow it.
std::shared_ptr<Tween> GenericPopUp::playQuitAnimation()
{
    std::weak_ptr<GenericPopUp> weak = weakSelf(this);
    std::shared_ptr<rt::ScriptObject> sheet = sharedDisplayObject();
    auto tween
        = Tween::tweenProperty(sheet, "y", y(), UIUtils::stageHeight, SLIDE_UP_TIME, Tween::EASING_HALF_SINE_OUT);
    tween->start()->onSuccess([weak] {
        if (auto me = weak.lock())
            me->destroy();
    });
    return tween;
}

void GenericPopUp::destroy()
{
    if (_ended)
        return;
    // Set before the removal: if removing the popup leads to onLeave(), that call returns at once
    // and the future is not completed early. Whoever waits on it goes on only after the manager
    // was asked to remove the sheet.
    _ended = true;
    ++_generation;
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->removePopup();
    completeFuture();
}

void GenericPopUp::onLeave()
{
    // Taken away without the closing slide: end here, so whoever waits on the sheet goes on.
    if (_ended)
        return;
    _ended = true;
    ++_generation;
    _tween = nullptr;
    completeFuture();
}

void GenericPopUp::completeFuture()
{
    // The exchange empties _future before completing it, so it completes at most once even if the
    // completion leads back here. A sheet made without a future passes through.
    if (auto future = std::exchange(_future, nullptr))
        future->complete(rt::Value::null());
}

} // namespace brimble
