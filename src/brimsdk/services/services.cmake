# Sources and tests of this folder (paths relative to src/brimsdk).
target_sources(brimsdk PRIVATE
  services/AccountService.cpp
  services/AppService.cpp
  services/BrimStandardEvents.cpp
  services/ClientService.cpp
  services/FacebookService.cpp
  services/LoginService.cpp
  services/NotificationService.cpp
  services/TrackingService.cpp
  services/UserService.cpp
)
list(APPEND BRIMSDK_TESTS
  services/Services_test.cpp
  services/LoginService_test.cpp
  services/TrackingService_test.cpp
  services/ClientService_test.cpp
  services/AccountService_test.cpp
  services/UserService_test.cpp
  services/AccountsJourney_test.cpp
)
