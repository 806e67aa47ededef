// An empty part of the device.
