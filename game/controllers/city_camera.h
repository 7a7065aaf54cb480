#pragma once
// The camera of the city shown alone, with four views: behind the car (its heading eased so
// turns do not jerk the view), the driver's seat, the map from above, and a corner of a
// crossing. C cycles the first three; the message "View" picks one by name ("chase",
// "driver", "map", "crossing NODE" for the crossing marked by the object "Crossing<NODE>",
// or "crossing" for the crossing with lights that has the most traffic cars near it) for
// scripts and screenshots. An unknown name or crossing is one warning and changes nothing.
#include <string>
#include <vector>

#include "engine/core/core.h"

class CityCamera : public lumo::Component {
public:
    lumo::Ref<lumo::Transform> car;
    std::vector<lumo::Vec3> crossings;  // the crossings with lights
    enum class View { Chase, Driver, Map, Crossing };

    void Awake() override;
    void SetView(const std::string& arg);
    View CurrentView() const { return view_; }
    void Update() override;
    void LateUpdate() override;

private:
    View view_ = View::Chase;
    lumo::Vec3 crossing_;
    float yaw_ = 0;
    bool snap_ = true;
};
