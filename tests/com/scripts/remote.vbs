' Remote objects from VBScript: the named server objects the client calls,
' and the script's own gets, sets and calls with an array of arguments.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Dim tm, client, id, result
Set tm = CreateObject("QVVm6.TitleManager")
Set client = tm.getClient
client.connect
id = client.previewGenerateID
expect id, 1, "a preview id"
expect client.previewGenerateID, 2, "the next preview id"
expect client.previewGetSequenceImageFiles(id, "seq.png"), 1, "images of a sequence"
client.previewGetStillImageFile id, "still.png"
client.previewSchedule id
client.switchCamera "Cam2"
client.writeRenderPicture
client.writeScene
client.sendPickRequest 0.5, 0.25
client.sendPickRequestTag "logo"

expect client.roaGet("::Obj", "width"), 640, "an attribute"
client.roaSet "::Obj", "width", 800
expect client.roaGet("::Obj", "width"), 800, "the attribute set"
expect client.roaCall("::Obj", "twice", Array(21, "x", 2.5)), 42, "a call's result"
expect IsEmpty(client.roaCall("::Obj", "nothing", Array())), True, "a void call"

On Error Resume Next
result = client.roaGet("::Missing", "width")
expect Err.Description, "Remote exception: object ::Missing not found!", "a missing object"
Err.Clear
result = client.roaCall("::Obj", "twice", Array(Now))
expect Err.Description, "Illegal Argument Exception, unsupported value type", "an argument of no attribute type"
Err.Clear
id = client.previewGenerateID
expect Err.Number, 0, "still connected"
On Error Goto 0
client.disconnect
If failures = 0 Then WScript.Echo "remote.vbs ok"
