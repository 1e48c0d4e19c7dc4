// The library entry: the host loads us and this makes the application object.
#include "game/app/app_entry.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "game/app/clinic_app.hpp"

void createApplication() {
    static std::unique_ptr<ClinicApp> app;
    engine::log("Smile Clinic: creating the application");
    // The new object becomes the instance before the old one goes.
    app = std::make_unique<ClinicApp>();
}
