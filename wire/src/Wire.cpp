// The wire format shared by client and server starts here.
