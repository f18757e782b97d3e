#pragma once

#include "ui/screens/home/CarouselSlide.h"

namespace rt {
class Shape;
}

namespace brimble {

// A banner the server defines: background picture, title, description and tap action.
class GenericCarouselView : public CarouselSlide {
public:
    static std::shared_ptr<GenericCarouselView> create(std::shared_ptr<CarouselViewInfo> info = nullptr);
    // The field's text from a server text object: its default, or the current locale's translation.
    static std::string getTranslation(const rt::Value& data);
    // Fills a field from a server text object: text, place and size, format, localisation.
    static void setupTextField(const rt::Value& data, const std::shared_ptr<rt::TextField>& textfield);
    bool isLoading() const { return _loading; }
    const std::string& clickString() const { return _clickString; }

protected:
    explicit GenericCarouselView(std::shared_ptr<CarouselViewInfo> info);
    void setup() override;
    bool hasTapAction() const override { return true; }
    void onTap(rt::Event& event) override;

private:
    void showLoading();
    void removeLoading();
    void onClickURL();
    void onClickDeepLink();
    void track();

    enum class Action { None, Url, DeepLink };
    std::string _clickString;
    Action _action {Action::None};
    bool _loading {false};
    std::shared_ptr<rt::Shape> _loadingBG;
    std::shared_ptr<rt::DisplayObject> _loadingWheel;
    // Picture answers that arrive after a newer set-up are dropped.
    int _setupCount {0};
};

} // namespace brimble
