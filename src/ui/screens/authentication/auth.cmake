# The sign-in flow: its screen stack and screens (paths relative to src/ui).
add_library(ui_screens_auth
  screens/authentication/AuthAbstractScreen.cpp
  screens/authentication/AuthAbstractScreen.h
  screens/authentication/AuthForgotPasswordScreen.cpp
  screens/authentication/AuthForgotPasswordScreen.h
  screens/authentication/AuthLogInScreen.cpp
  screens/authentication/AuthLogInScreen.h
  screens/authentication/AuthNavigationContainer.cpp
  screens/authentication/AuthNavigationContainer.h
  screens/authentication/AuthPermissionRefusedScreen.cpp
  screens/authentication/AuthPermissionRefusedScreen.h
  screens/authentication/AuthSignUpAbstractScreen.cpp
  screens/authentication/AuthSignUpAbstractScreen.h
  screens/authentication/AuthSignUpEmailScreen.cpp
  screens/authentication/AuthSignUpEmailScreen.h
  screens/authentication/AuthSignUpEmailTrialScreen.cpp
  screens/authentication/AuthSignUpEmailTrialScreen.h
  screens/authentication/AuthSignUpFacebookScreen.cpp
  screens/authentication/AuthSignUpFacebookScreen.h
  screens/authentication/AuthTermsAndPrivacyScreen.cpp
  screens/authentication/AuthTermsAndPrivacyScreen.h
  screens/authentication/AuthWelcomeBackScreen.cpp
  screens/authentication/AuthWelcomeBackScreen.h
  screens/authentication/AuthWelcomeScreen.cpp
  screens/authentication/AuthWelcomeScreen.h
  screens/authentication/AuthWelcomeTrialScreen.cpp
  screens/authentication/AuthWelcomeTrialScreen.h
)
target_include_directories(ui_screens_auth PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_screens_auth PUBLIC brimble_ui brimble_ui_generic ui_popups brimble_logic art art_widgets
  brimsdk core_seams)

brimble_tests(ui_screens_auth_tests ui_screens_auth
  screens/authentication/AuthE2E_test.cpp
  screens/authentication/AuthScreens_test.cpp
)
