' The QVVm6 demo: a script that puts a lower third on air.
'
' It connects to the graphics server (the QV2HOST environment variable,
' for example 127.0.0.1:6260, else localhost), creates a title in a zone,
' sets text, number, colour and vector attributes, starts a server-side and
' a client-built animation, runs a transaction and a recorded command list,
' waits for a server message and the answer to a callback, and disconnects.
'
'   cscript //nologo demo.vbs
'
' cscript runs no message loop, so the script pumps its connection itself
' with an asynchronous processor, made before the connection opens.
Option Explicit

' Handlers are objects whose default member the module calls.
Class MessageHandler
  Public Default Sub onMessage(text)
    WScript.Echo "The server says: " & text
    messages = messages + 1
  End Sub
End Class

Class DisconnectHandler
  Public Default Sub onDisconnect()
    WScript.Echo "The server closed the connection."
    gone = True
  End Sub
End Class

Dim messages : messages = 0
Dim gone : gone = False
Dim tm, client, processor, title, anim, channel, options, list, id

Set tm = CreateObject("QVVm6.TitleManager")
WScript.Echo "QVVm6 " & tm.getValmoraVersion
Set client = tm.getClient
Set processor = client.createAsyncProcessor
Set client.onMessageListener = New MessageHandler
Set client.onDisconnectListener = New DisconnectHandler
client.connect
WScript.Echo "Connected to " & client.getServerAddress & ", server version " & client.getServerVersion

tm.setProject "Demo"
Set title = tm.createTitle("LowerThird")
title.setTitleName "Headline"
title.set "text", "String", "Breaking news"
title.set "text", "FontSize", 48
title.set "text", "Italic", True
' Colour and vector values travel as text from VBScript; the server reads them.
title.set "background", "Color", "1 0.5 0 1"
title.set "", "Position", "0 -300 0"
WScript.Echo "Title " & title.getZone & " is on the server."

' A server-side animation by name, then one built here: Alpha from 0 to 1 in a second.
Set options = tm.createAnimationOptions
options.playMode = "FORWARD"
title.animate "SlideIn", "", options
Set anim = tm.createAnimation
Set channel = anim.createChannel
channel.destination = "Alpha"
channel.addKeyframe 0, 0, "LINEAR", "LINEAR"
channel.addKeyframe 1, 1, "LINEAR", "LINEAR"
title.animate anim, "background"

' A transaction: the server applies both changes together.
title.transactionBegin "Update"
title.set "text", "String", "Breaking news: markets up"
title.set "text", "FontSize", 40
title.transactionEnd

' A command list recorded once, played into the title in one packet.
Set list = tm.createCommandList
list.set "ticker", "String", "Markets up 2%"
list.doAction "Scroll"
title.execute list

' A callback: the server answers with its id when it reaches it.
id = title.commandCallback
WScript.Echo "Asked for callback " & id & "."

' Pump until the server's message has arrived.
Do While messages = 0 And Not gone
  If Not processor.waitEvent Then Exit Do
  processor.process
Loop

title.destroy
client.disconnect
WScript.Echo "Disconnected."
WScript.Echo "demo.vbs ok"
