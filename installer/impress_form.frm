Begin Form ImpressForm
   Caption     = "ZYR_Setup"
   BorderStyle = 3
   ControlBox  = False
   MaxButton   = False
   MinButton   = False
   Width       = 6480
   Height      = 4020
   Begin SSPanel Panel
      Left        = 0
      Top         = 0
      Width       = 6480
      Height      = 3600
      BevelWidth  = 2
      BorderWidth = 4
      BevelInner  = 1
      BevelOuter  = 2
   End
   Begin Timer SplashTimer
      Interval = 4000
   End
End
