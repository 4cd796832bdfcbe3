' No server at the address: connecting and the first title fail with the
' connection's text, and no title is made.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Dim tm, client, title
Set tm = CreateObject("QVVm6.TitleManager")
Set client = tm.getClient
client.setServerAddress "127.0.0.1:1"
expect client.getServerAddress, "127.0.0.1:1", "address"
On Error Resume Next
client.connect
expect Err.Number, &H80004005, "connect fails"
expect Left(Err.Description, 27), "Quorvix connection failed, ", "connect text"
Err.Clear
Set title = tm.createTitle("Lower")
expect Left(Err.Description, 27), "Quorvix connection failed, ", "title text"
expect IsEmpty(title), True, "no title"
Err.Clear
Set title = tm.findTitleByZone("Lower")
expect title Is Nothing, True, "nothing listed"
On Error Goto 0
If failures = 0 Then WScript.Echo "server_gone.vbs ok"
